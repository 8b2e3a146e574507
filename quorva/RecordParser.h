#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "HostErrors.h"

// One accepted booking record line: its fields as parsed, and the line as it arrived. The texts
// are views into the records handed to ParseRecords, which must outlive the lines: a batch of
// 100,000 lines would otherwise cost 800,000 copies.
struct RecordLine {
  std::string_view original;
  bool split = false;  // a split line of the sale whose head line came before
  std::string_view bookingDate, entryDate, range;  // fields 1 to 3; empty in a split line
  std::optional<std::int32_t> documentNumber;      // field 4
  std::string_view text;                           // field 5
  std::int64_t amountCents = 0;                    // field 6
  std::optional<std::int32_t> debit;               // field 7
  std::int32_t credit = 0;                         // field 8; 0 in the head line of a sale
  std::int16_t taxKey = 0;                         // field 9
  std::string_view reservedText10;                 // field 10: kept unread
  std::string_view reservedText11;                 // field 11: kept unread
  std::string_view currency;                       // field 12
};

// What the books hold that a record line may name.
struct RecordContext {
  std::set<std::int32_t> accounts;
  std::set<std::string, std::less<>> ranges;
};

using ParseResult = std::variant<std::vector<RecordLine>, host_errors::Refusal>;

// Parses the text handed to AddBookingsToBatch: lines cut at "\n" (a final line feed ends the
// last line), each of exactly twelve ";"-separated fields. Stops at the first bad line.
ParseResult ParseRecords(std::string_view records, const RecordContext& context);

// The German amount forms "1234,56", "1.234,56", "-35,00", in cents.
std::optional<std::int64_t> ParseGermanAmount(std::string_view text);

// A real calendar date written dd.mm.yyyy.
bool IsValidDate(std::string_view text);
