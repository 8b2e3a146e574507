#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The checks of the debtor table's number fields. The first three trim the caller's text in
// place (the white space a statement field loses) before they judge it.

// Only digits remain; the empty text passes.
bool IsDigitText(std::string& text);
// Only digits, ".", "-" and "," remain, with at most one ","; the empty text passes.
bool IsAmountText(std::string& text);
// After a passing IsAmountText: the decimal comma completed to at least two decimals ("5" ->
// "5,00", "5,5" -> "5,50", ",5" -> "0,50", "" and "," -> "0,00"). More decimals, full stops and
// minus signs stay where they are. False, and only trimmed, when IsAmountText fails.
bool NormaliseDecimalText(std::string& text);

// The value of a text of digits alone (0 when empty); nothing when it is no such text or does not
// fit in 32 bits.
std::optional<std::int32_t> DigitTextValue(std::string_view digits);
// A text of digits alone whose value fits in a signed 16-bit number.
bool IsInt16DigitText(std::string_view digits);
// A normalised percentage that the host can take in hundredths: digits, one "," and exactly two
// decimals, worth at most 327,67.
bool IsHundredthsText(std::string_view normalised);
