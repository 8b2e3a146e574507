#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Books.h"
#include "HostErrors.h"

// The host's operations over its books, free of any bus: BusObject translates the wire types and
// names the caller. A caller is the bus's unique name of the connection that made the call; the
// document-range cursor and the last refusal are kept per caller.
class HostService {
 public:
  explicit HostService(Books& books) : books_(books) {}

  std::int16_t GetBookingYear();
  std::string GetErrorText(const std::string& caller, std::int16_t number);

  std::string GetDocumentRange(const std::string& caller, std::int16_t first);
  std::int32_t GetDocumentNumber(const std::string& range);
  bool IncrementDocumentNumber(const std::string& range);
  std::int16_t AccountExists(std::int32_t account);
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output);
  // What the account's lines still in the batch add to its balance once journalized.
  std::int64_t GetAccountBatchMovement(std::int32_t account, std::int16_t& output);
  // Result 0 and the account's outputs, or an error number and empty outputs.
  std::int16_t GetAccountInfo(std::int32_t account, Books::Account& info);
  std::int16_t AddBookingsToBatch(const std::string& caller, std::string_view records);
  // A batch text known to exceed host_limits::kMaxBatchBytes before it was even converted.
  std::int16_t RefuseOversizeBatch(const std::string& caller);
  // A refusal found before the records reached the parser, such as an unreadable batch file.
  std::int16_t RefuseBatch(const std::string& caller, host_errors::Refusal refusal);
  // The records as AddBookingsToBatch takes them, the range advanced by count and the posted
  // rows' transaction codes, in one transaction, provided the range still stands at firstNumber,
  // count is the number of the records' head lines and of the codes, and the head lines name
  // the range and the numbers firstNumber, firstNumber + 1, ... in order. Anything else stores
  // nothing and answers an error number.
  std::int16_t PostBatch(const std::string& caller, std::string_view records,
                         const std::string& range, std::int32_t firstNumber, std::int32_t count,
                         const std::vector<std::string>& codes);
  // PostBatch that keeps each posted row's gross amount beside its code, so that rows sharing a
  // code are told apart; grossCents holds count amounts, else error 302 and nothing is stored.
  std::int16_t PostBatchWithGross(const std::string& caller, std::string_view records,
                                  const std::string& range, std::int32_t firstNumber,
                                  std::int32_t count, const std::vector<std::string>& codes,
                                  const std::vector<std::int64_t>& grossCents);
  std::vector<Books::PostedCode> FindPostedTransactions(const std::vector<std::string>& codes);
  // The asked rows posted before, each with the latest posting of its code and gross amount
  // (Books::FindPostedRows).
  // Throws CallerError when the two lists differ in length.
  Books::PostedRows FindPostedRows(const std::vector<std::string>& codes,
                                   const std::vector<std::int64_t>& grossCents);
  // FindPostedRows of rows packed as contract/PackedRows.h packs them. Throws CallerError when
  // they are not.
  Books::PostedRows FindPostedRowsPacked(std::string_view packed);
  std::int32_t CreateDebtor(const std::string& caller, const Books::Debtor& debtor);

  // A caller that left the bus: its cursor and last refusal go.
  void Forget(const std::string& caller);

 private:
  void Refuse(const std::string& caller, host_errors::Refusal refusal);
  // Both PostBatch forms; grossCents null: the codes alone.
  std::int16_t Post(const std::string& caller, std::string_view records, const std::string& range,
                    std::int32_t firstNumber, std::int32_t count,
                    const std::vector<std::string>& codes,
                    const std::vector<std::int64_t>* grossCents);

  Books& books_;
  std::map<std::string, std::size_t> cursors_;
  std::map<std::string, host_errors::Refusal> lastRefusal_;
};
