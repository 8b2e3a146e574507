// The transaction codes that PostBatch remembers, and the stored batches as a whole: listed and
// removed with their codes.
#include <map>
#include <set>

#include "Books.h"

void Books::InsertCodes(const std::vector<std::string>& codes, const std::string& range,
                        std::int32_t firstNumber) {
  // The call InsertLines has just given the batch: the highest one, inside this transaction.
  Statement call(db_.Handle(), "SELECT MAX(call) FROM batch");
  call.Step();
  const std::int64_t callNumber = call.Int(0);
  Statement insert(db_.Handle(),
                   "INSERT INTO posted_codes (code, call, range, document_number) "
                   "VALUES (?1, ?2, ?3, ?4)");
  std::int64_t number = firstNumber;
  for (const std::string& code : codes) {
    if (!code.empty()) {
      insert.Bind(1, code).Bind(2, callNumber).Bind(3, range).Bind(4, number).Run();
      insert.Reset();
    }
    ++number;
  }
}

std::vector<Books::PostedCode> Books::FindPostedCodes(const std::vector<std::string>& codes) {
  Statement find(db_.Handle(),
                 "SELECT range, document_number FROM posted_codes WHERE code = ?1 "
                 "ORDER BY id DESC LIMIT 1");
  std::set<std::string_view> asked;
  std::vector<PostedCode> known;
  ReadTransaction snapshot(db_);
  for (const std::string& code : codes) {
    if (code.empty() || !asked.insert(code).second) continue;
    find.Bind(1, code);
    if (find.Step()) known.push_back({code, find.Text(0), static_cast<std::int32_t>(find.Int(1))});
    find.Reset();
  }
  return known;
}

std::vector<std::pair<std::int64_t, Books::PostedCode>> Books::PostedCodes() {
  Statement s(db_.Handle(),
              "SELECT call, code, range, document_number FROM posted_codes ORDER BY id");
  std::vector<std::pair<std::int64_t, PostedCode>> codes;
  while (s.Step())
    codes.push_back({s.Int(0), {s.Text(1), s.Text(2), static_cast<std::int32_t>(s.Int(3))}});
  return codes;
}

std::vector<Books::StoredBatch> Books::Batches() {
  // One pass over the lines in the order stored; a batch's lines follow each other.
  Statement lines(
      db_.Handle(),
      "SELECT call, split, range, document_number, booking_date FROM batch ORDER BY id");
  std::vector<StoredBatch> batches;
  std::map<std::int64_t, std::size_t> index;
  while (lines.Step()) {
    const std::int64_t call = lines.Int(0);
    auto [at, added] = index.try_emplace(call, batches.size());
    if (added) {
      batches.push_back({});
      batches.back().number = call;
      batches.back().range = lines.Text(2);
    }
    StoredBatch& batch = batches[at->second];
    ++batch.lines;
    if (lines.Int(1) == 0) {
      ++batch.rows;
      if (batch.firstDate.empty()) batch.firstDate = lines.Text(4);
      batch.lastDate = lines.Text(4);
    }
    if (!lines.IsNull(3)) {
      const std::int64_t number = lines.Int(3);
      if (!batch.firstNumber || number < *batch.firstNumber) batch.firstNumber = number;
      if (!batch.lastNumber || number > *batch.lastNumber) batch.lastNumber = number;
    }
  }
  Statement codes(db_.Handle(), "SELECT call, COUNT(*) FROM posted_codes GROUP BY call");
  while (codes.Step()) {
    if (auto found = index.find(codes.Int(0)); found != index.end())
      batches[found->second].codes = codes.Int(1);
  }
  return batches;
}

bool Books::RemoveBatch(std::int64_t number) {
  Transaction transaction(db_);
  Statement(db_.Handle(), "DELETE FROM posted_codes WHERE call = ?1").Bind(1, number).Run();
  Statement(db_.Handle(), "DELETE FROM batch WHERE call = ?1").Bind(1, number).Run();
  if (sqlite3_changes(db_.Handle()) == 0) return false;  // rolled back: nothing was there
  transaction.Commit();
  return true;
}
