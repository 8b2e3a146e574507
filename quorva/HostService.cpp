/*
 * Checks what a caller asks for, passes it to Books and turns the outcome into a result or an
 * error number. Refusals of batches and debtors go through Refuse, which keeps the latest per
 * caller so that a following GetErrorText can name its line and field; account lookups report
 * their error through the result or output alone. Both posting forms meet in Post, which checks
 * counts, codes, records and numbering before Books::PostBatch runs. The cursor of
 * GetDocumentRange is also kept per caller, until Forget drops it.
 */
#include "HostService.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "CallerError.h"
#include "DebtorChecks.h"
#include "TextChecks.h"
#include "contract/HostLimits.h"
#include "contract/PackedRows.h"

namespace err = host_errors;

std::int16_t HostService::GetBookingYear() {
  return books_.BookingYear();
}

std::string HostService::GetErrorText(const std::string& caller, std::int16_t number) {
  const auto last = lastRefusal_.find(caller);
  if (last != lastRefusal_.end() && last->second.number == number)
    return err::ErrorText(last->second);
  return err::ErrorText({number, 0, 0});
}

// Hands out one range name per call: a nonzero `first` restarts at the beginning, and zero
// continues. An empty string marks the end and is repeated until the caller restarts.
std::string HostService::GetDocumentRange(const std::string& caller, std::int16_t first) {
  std::size_t& cursor = cursors_[caller];
  if (first != 0) cursor = 0;
  // The list is fetched anew on each call, so the cursor is an index into the current list and has
  // to be checked against its present size.
  const auto ranges = books_.Ranges();
  if (cursor >= ranges.size()) return {};
  return ranges[cursor++].name;
}

std::int32_t HostService::GetDocumentNumber(const std::string& range) {
  return books_.DocumentNumber(range).value_or(0);
}

bool HostService::IncrementDocumentNumber(const std::string& range) {
  return books_.IncrementDocumentNumber(range);
}

std::int16_t HostService::AccountExists(std::int32_t account) {
  return books_.FindAccount(account) ? 1 : 0;
}

std::int32_t HostService::GetAccountBalance(std::int32_t account, std::int16_t& output) {
  const auto found = books_.FindAccount(account);
  output = found ? 0 : err::kNoAccount;
  if (!found) return 0;
  // The interface carries 32 bits; a balance beyond them is not representable.
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The limits are symmetric, so -2147483648 is refused as well although 32 bits could hold it.
  // The amounts are cents, which puts the limit at 21,474,836.47.
  if (found->balanceCents > kMax || found->balanceCents < -kMax)
    throw SqliteError("the balance of account " + std::to_string(account) +
                      " exceeds the 32-bit range");
  return static_cast<std::int32_t>(found->balanceCents);
}

std::int64_t HostService::GetAccountBatchMovement(std::int32_t account, std::int16_t& output) {
  const bool found = books_.FindAccount(account).has_value();
  output = found ? 0 : err::kNoAccount;
  return found ? books_.BatchMovement(account) : 0;
}

std::int16_t HostService::GetAccountInfo(std::int32_t account, Books::Account& info) {
  const auto found = books_.FindAccount(account);
  if (!found) {
    // Clears whatever the caller's object held, so no data of an earlier account survives an
    // error.
    info = {};
    return err::kNoAccount;
  }
  info = *found;
  return 0;
}

std::int16_t HostService::AddBookingsToBatch(const std::string& caller, std::string_view records) {
  // Parsing yields either all the lines or the first refusal, so a batch with one bad line stores
  // nothing.
  auto parsed = ParseRecords(records, books_.LookupContext());
  if (auto* refusal = std::get_if<err::Refusal>(&parsed)) {
    Refuse(caller, *refusal);
    return refusal->number;
  }
  books_.StoreBatch(std::get<std::vector<RecordLine>>(parsed));
  return 0;
}

namespace {

// The posted row (counted from 1) whose code the books must not store, or 0.
std::size_t FindBadCode(const std::vector<std::string>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i].size() > host_limits::kMaxTextBytes || text_checks::FindForbiddenChar(codes[i]))
      return i + 1;
  }
  return 0;
}

// The first head line that is not the posted row it stands for: the k-th head line (from 0) must
// name `range` and the number firstNumber + k, or the range's advance and the codes would be
// filed under numbers that no stored line carries. Split lines carry neither.
std::optional<err::Refusal> FindMisnumberedHead(const std::vector<RecordLine>& lines,
                                                std::string_view range, std::int32_t firstNumber) {
  // 64 bits, because the increment after a head line numbered 2147483647 would overflow 32.
  std::int64_t expected = firstNumber;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const RecordLine& line = lines[i];
    if (line.split) continue;
    if (line.range != range) return err::Refusal{err::kHeadLineNumbering, i + 1, 3};
    if (!line.documentNumber || *line.documentNumber != expected)
      return err::Refusal{err::kHeadLineNumbering, i + 1, 4};
    ++expected;
  }
  return std::nullopt;
}

}  // namespace

std::int16_t HostService::PostBatch(const std::string& caller, std::string_view records,
                                    const std::string& range, std::int32_t firstNumber,
                                    std::int32_t count, const std::vector<std::string>& codes) {
  return Post(caller, records, range, firstNumber, count, codes, nullptr);
}

std::int16_t HostService::PostBatchWithGross(const std::string& caller, std::string_view records,
                                             const std::string& range, std::int32_t firstNumber,
                                             std::int32_t count,
                                             const std::vector<std::string>& codes,
                                             const std::vector<std::int64_t>& grossCents) {
  return Post(caller, records, range, firstNumber, count, codes, &grossCents);
}

std::int16_t HostService::Post(const std::string& caller, std::string_view records,
                               const std::string& range, std::int32_t firstNumber,
                               std::int32_t count, const std::vector<std::string>& codes,
                               const std::vector<std::int64_t>* grossCents) {
  auto refuse = [&](err::Refusal refusal) {
    Refuse(caller, refusal);
    return refusal.number;
  };
  // The sign is tested first, since a negative count cast to size_t would become a huge number.
  // The codes are indexed by posted row, so codes and gross amounts must match the count exactly.
  if (count < 0 || codes.size() != static_cast<std::size_t>(count) ||
      (grossCents && grossCents->size() != codes.size()))
    return refuse({err::kPostingCount, 0, 0});
  if (const std::size_t row = FindBadCode(codes)) return refuse({err::kTransactionCode, row, 0});
  // Kept in a local because the range check below has to use the same ranges the parser used.
  const RecordContext context = books_.LookupContext();
  auto parsed = ParseRecords(records, context);
  if (auto* refusal = std::get_if<err::Refusal>(&parsed)) return refuse(*refusal);
  const auto& lines = std::get<std::vector<RecordLine>>(parsed);
  // One head line per posted row: a count that differs would hand out numbers twice.
  const auto heads =
      std::count_if(lines.begin(), lines.end(), [](const RecordLine& line) { return !line.split; });
  if (heads != count) return refuse({err::kPostingCount, 0, 0});
  // The parser has already accepted the ranges in the head lines, so an unknown `range` argument
  // would otherwise be reported as 304 on the first of them. With count 0 there is no head line,
  // and the answer is left to the books.
  if (count > 0 && !context.ranges.contains(range)) return refuse({err::kUnknownRange, 0, 3});
  if (const auto misnumbered = FindMisnumberedHead(lines, range, firstNumber))
    return refuse(*misnumbered);

  // An empty span stands for "no gross amounts"; the sizes were matched above, so a filled one has
  // an amount for each code.
  const std::span<const std::int64_t> gross =
      grossCents ? std::span<const std::int64_t>(*grossCents) : std::span<const std::int64_t>();
  // The books have the last word on the range: its position and its end are not checked above, and
  // each outcome other than Stored becomes a refusal.
  switch (books_.PostBatch(lines, range, firstNumber, count, codes, gross)) {
    case Books::PostOutcome::Stored:
      return 0;
    case Books::PostOutcome::UnknownRange:
      return refuse({err::kUnknownRange, 0, 3});
    case Books::PostOutcome::RangeMoved:
      return refuse({err::kRangeMoved, 0, 0});
    case Books::PostOutcome::RangeFull:
      return refuse({err::kPostingCount, 0, 0});
  }
  // Reached only by an outcome that is none of the enumerators above; it is answered as a refusal,
  // not as success.
  return refuse({err::kPostingCount, 0, 0});
}

std::vector<Books::PostedCode> HostService::FindPostedTransactions(
    const std::vector<std::string>& codes) {
  return books_.FindPostedCodes(codes);
}

Books::PostedRows HostService::FindPostedRows(const std::vector<std::string>& codes,
                                              const std::vector<std::int64_t>& grossCents) {
  // The lists are paired by index. A mismatch throws instead of returning an error number, because
  // the result type has no room for one.
  if (grossCents.size() != codes.size())
    throw CallerError("FindPostedRows: " + std::to_string(codes.size()) +
                      " Transaktionscodes, aber " + std::to_string(grossCents.size()) +
                      " Bruttobeträge");
  return books_.FindPostedRows(codes, grossCents);
}

Books::PostedRows HostService::FindPostedRowsPacked(std::string_view packed) {
  const std::optional<contract::UnpackedRows> rows = contract::UnpackRows(packed);
  if (!rows)
    throw CallerError(
        "FindPostedRowsPacked: Die Zeilen sind nicht je Transaktionscode, Nullbyte, Bruttobetrag "
        "in Cent, Nullbyte gepackt");
  return books_.FindPostedRows(std::span<const std::string_view>(rows->codes), rows->grossCents);
}

std::int16_t HostService::RefuseOversizeBatch(const std::string& caller) {
  return RefuseBatch(caller, {err::kBatchTooLarge, 0, 0});
}

std::int16_t HostService::RefuseBatch(const std::string& caller, err::Refusal refusal) {
  Refuse(caller, refusal);
  return refusal.number;
}

// The new account number and an error number share the return value: 202, for instance, means that
// no number is free.
std::int32_t HostService::CreateDebtor(const std::string& caller, const Books::Debtor& debtor) {
  if (const auto refusal = CheckDebtor(debtor)) {
    Refuse(caller, *refusal);
    return refusal->number;
  }
  const auto number = books_.CreateDebtor(debtor);
  if (!number) {
    Refuse(caller, {err::kDebtorNumbersExhausted, 0, 0});
    return err::kDebtorNumbersExhausted;
  }
  return *number;
}

void HostService::Forget(const std::string& caller) {
  cursors_.erase(caller);
  lastRefusal_.erase(caller);
}

void HostService::Refuse(const std::string& caller, err::Refusal refusal) {
  // Replaces the caller's earlier refusal. A later success does not clear it, so its text stays
  // available until the next refusal or Forget.
  lastRefusal_[caller] = refusal;
}
