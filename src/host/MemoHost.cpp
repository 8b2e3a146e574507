/*
 * Answers repeated questions from memory and asks the inner host only the first time. Calls that
 * change a document number or add an account first drop the answers they could make stale, then go
 * on to the inner host.
 */
#include "host/MemoHost.h"

namespace {

// The remembered answer for key, or the inner host's answer, remembered.
template <typename Map, typename Key, typename Ask>
typename Map::mapped_type Remembered(Map& memo, const Key& key, Ask ask) {
  // A stored 0 counts as an answer, as the key decides and not the value. If ask throws, nothing
  // is stored and the next call asks again.
  if (auto found = memo.find(key); found != memo.end()) return found->second;
  return memo.emplace(key, ask()).first->second;
}

}  // namespace

std::int16_t MemoHost::GetBookingYear() {
  if (!bookingYear_) bookingYear_ = Inner().GetBookingYear();
  return *bookingYear_;
}

std::int32_t MemoHost::GetDocumentNumber(const std::string& range) {
  return Remembered(documentNumbers_, range, [&] { return Inner().GetDocumentNumber(range); });
}

bool MemoHost::IncrementDocumentNumber(const std::string& range) {
  // Dropped before the call, so that an exception from the host cannot leave the old number
  // behind.
  documentNumbers_.erase(range);
  return Inner().IncrementDocumentNumber(range);
}

std::int16_t MemoHost::AccountExists(std::int32_t account) {
  return Remembered(accountExists_, account, [&] { return Inner().AccountExists(account); });
}

AccountInfo MemoHost::GetAccountInfo(std::int32_t account) {
  return Remembered(accountInfo_, account, [&] { return Inner().GetAccountInfo(account); });
}

std::int16_t MemoHost::PostBatch(const std::string& records, const std::string& range,
                                 std::int32_t firstNumber, std::int32_t count,
                                 const std::vector<PostedRowKey>& rows) {
  documentNumbers_.erase(range);
  return Inner().PostBatch(records, range, firstNumber, count, rows);
}

std::int32_t MemoHost::CreateDebtor(const DebtorArgs& args) {
  // The new account's number is not known beforehand, so all accounts are forgotten, not just one.
  accountExists_.clear();
  accountInfo_.clear();
  return Inner().CreateDebtor(args);
}
