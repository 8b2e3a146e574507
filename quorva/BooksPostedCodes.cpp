// The transaction codes that PostBatch remembers, and the stored batches as a whole: listed and
// removed with their codes.
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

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

using PostedRows = Books::PostedRows;

// Looked up row by row, in code order, each distinct row once: rows touched in code order keep
// the index on the code in a few pages at a time. The keys are sorted side by side rather than
// through their positions: a statement's worth of them is compared millions of times.
PostedRows PostedRowsByIndex(sqlite3* db, std::span<const std::string_view> codes,
                             std::span<const std::int64_t> grossCents) {
  // An entry without an amount stands for every row of its code, as it always did.
  Statement find(db,
                 "SELECT range, document_number FROM posted_codes WHERE code = ?1 "
                 "AND (gross_cents = ?2 OR gross_cents IS NULL) ORDER BY id DESC LIMIT 1");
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
  PostedRows found;
  const Asked* previous = nullptr;
  constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
  std::size_t previousFound = kNotFound;  // in found: the answer to previous
  for (const Asked& asked : order) {
    if (previous && previous->code == asked.code && previous->grossCents == asked.grossCents) {
      if (previousFound != kNotFound) {
        Books::PostedCode same = found[previousFound].second;  // copied before found grows
        found.emplace_back(asked.row, std::move(same));
      }
      continue;  // asked and answered
    }
    previous = &asked;
    previousFound = kNotFound;
    find.BindView(1, asked.code).Bind(2, asked.grossCents);
    if (find.Step()) {
      previousFound = found.size();
      found.emplace_back(asked.row, Books::PostedCode{std::string(asked.code), find.Text(0),
                                                      static_cast<std::int32_t>(find.Int(1))});
    }
    find.Reset();
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return found;
}

// A stored posting of a code, with the amount it was stored with (none: every row of its code).
struct StoredPosting {
  std::optional<std::int64_t> grossCents;
  std::string range;
  std::int32_t documentNumber = 0;
};

struct CodeHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view code) const {
    return std::hash<std::string_view>{}(code);
  }
};

// The whole table read once, in the order stored, then every asked row answered from memory: for
// books that hold fewer codes than are asked, cheaper than a lookup in the index per row.
PostedRows PostedRowsByOnePass(sqlite3* db, std::span<const std::string_view> codes,
                               std::span<const std::int64_t> grossCents) {
  Statement all(db,
                "SELECT code, gross_cents, range, document_number FROM posted_codes ORDER BY id");
  std::unordered_map<std::string, std::vector<StoredPosting>, CodeHash, std::equal_to<>> byCode;
  while (all.Step()) {
    StoredPosting posting{std::nullopt, all.Text(2), static_cast<std::int32_t>(all.Int(3))};
    if (!all.IsNull(1)) posting.grossCents = all.Int(1);
    byCode[all.Text(0)].push_back(std::move(posting));
  }
  PostedRows found;
  for (std::size_t row = 0; row < codes.size(); ++row) {
    if (codes[row].empty()) continue;
    const auto postings = byCode.find(codes[row]);
    if (postings == byCode.end()) continue;
    // The latest posting of the row's amount, or of its code alone.
    const auto latest = std::find_if(
        postings->second.rbegin(), postings->second.rend(), [&](const StoredPosting& posting) {
          return !posting.grossCents || *posting.grossCents == grossCents[row];
        });
    if (latest == postings->second.rend()) continue;
    found.emplace_back(row,
                       Books::PostedCode{postings->first, latest->range, latest->documentNumber});
  }
  return found;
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

Books::PostedRows Books::FindPostedRows(const std::vector<std::string>& codes,
                                        std::span<const std::int64_t> grossCents) {
  const std::vector<std::string_view> views(codes.begin(), codes.end());
  return FindPostedRows(std::span<const std::string_view>(views), grossCents);
}

Books::PostedRows Books::FindPostedRows(std::span<const std::string_view> codes,
                                        std::span<const std::int64_t> grossCents) {
  const auto asked = static_cast<std::size_t>(std::count_if(
      codes.begin(), codes.end(), [](std::string_view code) { return !code.empty(); }));
  if (asked == 0) return {};
  ReadTransaction snapshot(db_);
  // Ids are never given twice, so the largest is at least the count of codes stored: one cheap
  // look at the end of the table's tree, where counting would read all of it.
  Statement largest(db_.Handle(), "SELECT COALESCE(MAX(id), 0) FROM posted_codes");
  largest.Step();
  const std::int64_t stored = largest.Int(0);
  if (stored == 0) return {};
  if (static_cast<std::uint64_t>(stored) <= asked)
    return PostedRowsByOnePass(db_.Handle(), codes, grossCents);
  return PostedRowsByIndex(db_.Handle(), codes, grossCents);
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
