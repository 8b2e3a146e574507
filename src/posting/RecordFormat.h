#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/Host.h"
#include "import/RecordFields.h"

// The host's booking record format: lines of twelve ";"-separated fields, each ended by "\n".
// Fields 3, 5, 10, 11 and 12 are quoted texts written without escaping, so a text that holds a
// quotation mark, or a control character that the host's line parser would split on, must never
// reach a line.

// The currency every record line carries (field 12).
inline constexpr std::string_view kRecordCurrency = "EUR";

// Control: below 0x20 (line feed, carriage return, tab ...). Refused: any other character the
// host refuses in a stored text (DEL, a C1 control, a line or paragraph separator, a
// noncharacter, a bidirectional embedding, override or isolate) or a byte that is not valid UTF-8.
enum class UnsafeChar { None, Quote, Control, Refused };

// The first thing in text that would break a record line or make the host refuse the batch.
UnsafeChar FindUnsafeRecordChar(std::string_view text);

// The amounts of a line (PlainAmountText, SaleHeadAmountText) are written as import/RecordFields
// says, where the row check reads them too.

// The tax key an account brings to a line: output 6, unless output 4 says to ignore it.
std::int16_t ContributedTaxKey(const AccountInfo& info);

struct HeadLineFields {
  std::string_view date;        // 1
  std::string_view today;       // 2
  std::string_view range;       // 3
  std::int64_t documentNumber;  // 4
  std::string_view text;        // 5
  std::string_view amount;      // 6
  std::string_view debit;       // 7
  std::string_view credit;      // 8
  std::int16_t taxKey;          // 9
};

void AppendHeadLine(std::string& records, const HeadLineFields& line);
// A split line carries only its text, amount, account and tax key.
void AppendSplitLine(std::string& records, std::string_view text, std::string_view amount,
                     std::string_view account, std::int16_t taxKey);
