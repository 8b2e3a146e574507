// The transaction codes that PostBatch remembers, and the stored batches as a whole: listed and
// removed with their codes.
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "Books.h"

namespace {

// The positions of the non-empty codes, ordered by code (equal codes in the order given). Rows
// touched in code order keep the index on the code in a few pages at a time; in the order of the
// statement, 100,000 codes would each land on a different page.
std::vector<std::size_t> ByCode(const std::vector<std::string>& codes) {
  std::vector<std::size_t> order;
  order.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (!codes[i].empty()) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return codes[a] < codes[b]; });
  return order;
}

}  // namespace

void Books::InsertCodes(const std::vector<std::string>& codes,
                        std::span<const std::int64_t> grossCents, std::int64_t batchNumber,
                        const std::string& range, std::int32_t firstNumber) {
  Statement insert(db_.Handle(),
                   "INSERT INTO posted_codes (code, batch_number, range, document_number, "
                   "gross_cents) VALUES (?1, ?2, ?3, ?4, ?5)");
  for (const std::size_t i : ByCode(codes)) {
    const std::int64_t number = std::int64_t{firstNumber} + static_cast<std::int64_t>(i);
    insert.BindView(1, codes[i]).Bind(2, batchNumber).BindView(3, range).Bind(4, number);
    if (!grossCents.empty()) insert.Bind(5, grossCents[i]);  // else NULL: the code alone
    insert.Run();
    insert.Reset();
  }
}

std::vector<Books::PostedCode> Books::FindPostedCodes(const std::vector<std::string>& codes) {
  Statement find(db_.Handle(),
                 "SELECT range, document_number FROM posted_codes WHERE code = ?1 "
                 "ORDER BY id DESC LIMIT 1");
  // Looked up in code order, each once; answered in the order asked.
  const std::vector<std::size_t> order = ByCode(codes);
  std::vector<std::optional<PostedCode>> found(codes.size());
  {
    ReadTransaction snapshot(db_);
    const std::string* previous = nullptr;
    for (const std::size_t i : order) {
      if (previous != nullptr && *previous == codes[i]) continue;  // asked and answered
      previous = &codes[i];
      find.BindView(1, codes[i]);
      if (find.Step())
        found[i] = PostedCode{codes[i], find.Text(0), static_cast<std::int32_t>(find.Int(1))};
      find.Reset();
    }
  }
  std::vector<PostedCode> known;
  for (std::optional<PostedCode>& code : found)
    if (code) known.push_back(std::move(*code));
  return known;
}

std::vector<std::optional<Books::PostedCode>> Books::FindPostedRows(
    const std::vector<std::string>& codes, std::span<const std::int64_t> grossCents) {
  const std::vector<std::string_view> views(codes.begin(), codes.end());
  return FindPostedRows(std::span<const std::string_view>(views), grossCents);
}

std::vector<std::optional<Books::PostedCode>> Books::FindPostedRows(
    std::span<const std::string_view> codes, std::span<const std::int64_t> grossCents) {
  // An entry without an amount stands for every row of its code, as it always did.
  Statement find(db_.Handle(),
                 "SELECT range, document_number FROM posted_codes WHERE code = ?1 "
                 "AND (gross_cents = ?2 OR gross_cents IS NULL) ORDER BY id DESC LIMIT 1");
  // Looked up in code order, each row once; answered in the order asked. The keys are sorted
  // side by side rather than through their positions: a statement's worth of them is compared
  // millions of times.
  struct Asked {
    std::string_view code;
    std::int64_t grossCents;
    std::size_t row;
    auto operator<=>(const Asked&) const = default;
  };
  std::vector<Asked> order;
  order.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (!codes[i].empty()) order.push_back({codes[i], grossCents[i], i});
  std::sort(order.begin(), order.end());
  std::vector<std::optional<PostedCode>> found(codes.size());
  ReadTransaction snapshot(db_);
  const Asked* previous = nullptr;
  for (const Asked& asked : order) {
    if (previous && previous->code == asked.code && previous->grossCents == asked.grossCents) {
      found[asked.row] = found[previous->row];  // asked and answered
      continue;
    }
    previous = &asked;
    find.BindView(1, asked.code).Bind(2, asked.grossCents);
    if (find.Step()) {
      found[asked.row] =
          PostedCode{std::string(asked.code), find.Text(0), static_cast<std::int32_t>(find.Int(1))};
    }
    find.Reset();
  }
  return found;
}

std::vector<std::pair<std::int64_t, Books::PostedCode>> Books::PostedCodes() {
  Statement s(
      db_.Handle(),
      "SELECT batch_number, code, range, document_number FROM posted_codes "
      "ORDER BY batch_number, document_number, id");  // stored in code order, listed in row order
  std::vector<std::pair<std::int64_t, PostedCode>> codes;
  while (s.Step())
    codes.push_back({s.Int(0), {s.Text(1), s.Text(2), static_cast<std::int32_t>(s.Int(3))}});
  return codes;
}

std::vector<Books::StoredBatch> Books::Batches() {
  // One pass over the lines in the order stored; a batch's lines follow each other.
  Statement lines(
      db_.Handle(),
      "SELECT batch_number, split, range, document_number, booking_date FROM batch ORDER BY id");
  std::vector<StoredBatch> batches;
  std::map<std::int64_t, std::size_t> index;
  while (lines.Step()) {
    const std::int64_t batchNumber = lines.Int(0);
    auto [at, added] = index.try_emplace(batchNumber, batches.size());
    if (added) {
      batches.push_back({});
      batches.back().number = batchNumber;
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
  Statement codes(db_.Handle(),
                  "SELECT batch_number, COUNT(*) FROM posted_codes GROUP BY batch_number");
  while (codes.Step()) {
    if (auto found = index.find(codes.Int(0)); found != index.end())
      batches[found->second].codes = codes.Int(1);
  }
  return batches;
}

bool Books::RemoveBatch(std::int64_t number) {
  Transaction transaction(db_);
  Statement(db_.Handle(), "DELETE FROM posted_codes WHERE batch_number = ?1").Bind(1, number).Run();
  Statement(db_.Handle(), "DELETE FROM batch WHERE batch_number = ?1").Bind(1, number).Run();
  if (sqlite3_changes(db_.Handle()) == 0) return false;  // rolled back: nothing was there
  transaction.Commit();
  return true;
}
