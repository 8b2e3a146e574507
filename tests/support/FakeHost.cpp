/*
 * Answers the host's calls from maps and lists that a test fills beforehand and inspects
 * afterwards. Nearly every operation passes through Enter first, which records its name and may
 * throw, so a forced failure leaves the books unchanged. PostBatch updates the range numbers and
 * posted rows that GetDocumentNumber and FindPostedRows later read.
 */
#include "support/FakeHost.h"

#include <set>

#include "host/ForwardingHost.h"

FakeHost::FakeHost() {
  for (std::int32_t number : {1000, 1200, 1210, 1360, 4970, 4980, 8300}) accounts[number] = {};
  accounts[3400] = {0, 9, 0, 0};
  accounts[8400] = {0, 3, 0, 0};
  ranges = {{"RE", 170}, {"KA", 1}, {"BA", 1}};
}

// The call is recorded even when it fails. The text is copied and failNext cleared before the
// throw, so one setting fails one call and a retry gets through.
void FakeHost::Enter(const char* operation) {
  calls.push_back(operation);
  if (failNext) {
    std::string text = *failNext;
    failNext.reset();
    throw HostError(text);
  }
}

std::int16_t FakeHost::GetBookingYear() {
  Enter("GetBookingYear");
  return bookingYear;
}

std::string FakeHost::GetErrorText(std::int16_t number) {
  Enter("GetErrorText");
  return "Fehlertext " + std::to_string(number);
}

std::string FakeHost::GetDocumentRange(std::int16_t first) {
  Enter("GetDocumentRange");
  // Passing 1 restarts the listing; other values continue it. With the ranges set by the
  // constructor, 1 gives RE, the next two calls KA and BA, and then an empty string marks the end.
  if (first == 1) rangeCursor_ = 0;
  if (rangeCursor_ >= ranges.size()) return {};
  return ranges[rangeCursor_++].first;
}

std::int32_t FakeHost::GetDocumentNumber(const std::string& range) {
  Enter("GetDocumentNumber");
  for (const auto& [name, next] : ranges) {
    if (name == range) return next;
  }
  return 0;
}

bool FakeHost::IncrementDocumentNumber(const std::string& range) {
  Enter("IncrementDocumentNumber");
  for (auto& [name, next] : ranges) {
    if (name == range) {
      ++next;
      return true;
    }
  }
  return false;
}

std::int16_t FakeHost::AccountExists(std::int32_t account) {
  Enter("AccountExists");
  return accounts.count(account) ? 1 : 0;
}

std::int32_t FakeHost::GetAccountBalance(std::int32_t account, std::int16_t& output) {
  Enter("GetAccountBalance");
  output = 0;
  auto found = accounts.find(account);
  return found == accounts.end() ? 0 : found->second.balanceCents;
}

std::optional<std::int64_t> FakeHost::GetAccountBatchMovement(std::int32_t account) {
  // Returning before Enter leaves no trace in calls and keeps failNext for the next operation.
  if (!tellsBatchMovement) return std::nullopt;
  Enter("GetAccountBatchMovement");
  const auto found = batchMovement.find(account);
  return found == batchMovement.end() ? 0 : found->second;
}

AccountInfo FakeHost::GetAccountInfo(std::int32_t account) {
  Enter("GetAccountInfo");
  AccountInfo info;
  auto found = accounts.find(account);
  if (found == accounts.end()) {
    info.result = 1;
    return info;
  }
  info.result = found->second.infoResult;
  info.name = "Konto " + std::to_string(account);
  info.ignoreTaxKey = found->second.ignoreTaxKey;
  info.taxKey = found->second.taxKey;
  return info;
}

std::int16_t FakeHost::AddBookingsToBatch(const std::string& records) {
  Enter("AddBookingsToBatch");
  batches.push_back(records);
  return batchResult;
}

std::int16_t FakeHost::PostBatch(const std::string& records, const std::string& range,
                                 std::int32_t firstNumber, std::int32_t count,
                                 const std::vector<PostedRowKey>& rows) {
  Enter("PostBatch");
  Posting posting{range, firstNumber, count};
  for (const PostedRowKey& row : rows) {
    posting.codes.push_back(row.code);
    posting.grossCents.push_back(row.grossCents);
  }
  // Kept before the checks below, so refused attempts show up in postings too.
  postings.push_back(std::move(posting));
  if (batchResult != 0) return batchResult;
  // With no numbers to take, the records are stored without looking up the range.
  if (count == 0) {
    batches.push_back(records);
    return 0;
  }
  for (auto& [name, next] : ranges) {
    if (name != range) continue;
    if (next != firstNumber) return kRangeMovedResult;
    batches.push_back(records);
    // Row k takes number firstNumber + k: from 170, three rows get 170, 171 and 172, and a count
    // of 3 moves the range to 173. A row without a code is not remembered but still uses up its
    // number.
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (!rows[k].code.empty())
        postedRows[rows[k]] = {rows[k].code, range, firstNumber + static_cast<std::int32_t>(k)};
    }
    next += count;
    return 0;
  }
  return kRangeMovedResult;
}

std::vector<std::optional<PostedTransaction>> FakeHost::FindPostedRows(
    const std::vector<PostedRowKey>& rows) {
  Enter("FindPostedRows");
  lookups.push_back(rows);
  std::vector<std::optional<PostedTransaction>> answers(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The match on code and amount goes first, as it is the narrower one. A row found in neither
    // map keeps its empty answer, so answers line up with rows by index.
    if (auto exact = postedRows.find(rows[i]); exact != postedRows.end()) {
      answers[i] = exact->second;
    } else if (auto byCode = posted.find(rows[i].code); byCode != posted.end()) {
      answers[i] = byCode->second;
    }
  }
  return answers;
}

std::int32_t FakeHost::CreateDebtor(const DebtorArgs& args) {
  Enter("CreateDebtor");
  if (args.designation.empty()) return 3;
  if (auto refusal = debtorRefusals.find(args.designation); refusal != debtorRefusals.end()) {
    return refusal->second;
  }
  debtors.push_back(args);
  return nextDebtor++;
}

std::unique_ptr<Host> FakeHostLocator::Attach() {
  if (!host) return std::make_unique<UnattachedHost>();
  // Recorded directly, not through Enter, so attaching does not use up failNext.
  host->calls.push_back("GetBooks");
  return std::make_unique<ForwardingHost>(*host);
}
