#pragma once

#include <cstdint>
#include <string>

// The host's error numbers. Each refusal has its own number; GetErrorText turns a number into
// German text, naming the line and field when the refusal had them.
namespace host_errors {

inline constexpr std::int16_t kFieldCount = 101;
inline constexpr std::int16_t kQuoting = 102;
inline constexpr std::int16_t kDate = 103;
inline constexpr std::int16_t kUnknownRange = 104;
inline constexpr std::int16_t kDocumentNumber = 105;
inline constexpr std::int16_t kAmount = 106;
inline constexpr std::int16_t kUnknownAccount = 107;
inline constexpr std::int16_t kTaxKey = 108;
inline constexpr std::int16_t kCurrency = 109;
inline constexpr std::int16_t kSplitWithoutSale = 110;
inline constexpr std::int16_t kSplitFields = 111;
inline constexpr std::int16_t kEmptyLine = 112;
inline constexpr std::int16_t kForbiddenChar = 113;
inline constexpr std::int16_t kFieldTooLong = 114;
inline constexpr std::int16_t kBatchTooLarge = 115;
// PostBatchFromFile: the descriptor is not a regular file open for reading, or the file ended
// before its size.
inline constexpr std::int16_t kBatchFile = 116;
inline constexpr std::int16_t kNoAccount = 150;  // GetAccountInfo of an account that is not there
inline constexpr std::int16_t kDebtorDesignation = 201;
inline constexpr std::int16_t kDebtorNumbersExhausted = 202;
// PostBatch: the range is no longer at the first number the records were built with.
inline constexpr std::int16_t kRangeMoved = 301;
// PostBatch: the count is negative, differs from the records' head lines or from the number of
// transaction codes, or runs past the range's last number.
inline constexpr std::int16_t kPostingCount = 302;
// PostBatch: a transaction code is longer than host_limits::kMaxTextBytes or holds a character
// that a stored text must not hold; refusal.line names the posted row, counted from 1.
inline constexpr std::int16_t kTransactionCode = 303;
// PostBatch: a head line is not the next posted row of the range named, numbered first_number,
// first_number + 1, ... in order; refusal.line names the record line, refusal.field its field 3
// (the range) or 4 (the number).
inline constexpr std::int16_t kHeadLineNumbering = 304;
inline constexpr std::int16_t kDebtorForbiddenChar = 203;
inline constexpr std::int16_t kDebtorTextTooLong = 204;
inline constexpr std::int16_t kDebtorNumberOutOfRange = 205;

// A refusal: its number, and where it was found (0: not known).
struct Refusal {
  std::int16_t number = 0;
  std::size_t line = 0;  // counted from 1
  int field = 0;         // counted from 1; of CreateDebtor: its argument
};

std::string ErrorText(const Refusal& refusal);

}  // namespace host_errors
