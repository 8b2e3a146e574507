#include "debtors/DebtorTextChecks.h"

#include <algorithm>
#include <limits>

#include "text/Text.h"

namespace {

void TrimInPlace(std::string& text) {
  text = std::string(TrimStatementField(text));
}

}  // namespace

bool IsDigitText(std::string& text) {
  TrimInPlace(text);
  return std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsAmountText(std::string& text) {
  TrimInPlace(text);
  const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
    return IsDigit(c) || c == '.' || c == '-' || c == ',';
  });
  return allowed && std::count(text.begin(), text.end(), ',') <= 1;
}

bool NormaliseDecimalText(std::string& text) {
  if (!IsAmountText(text)) return false;
  const std::size_t comma = text.find(',');
  const std::size_t length = text.size();
  if (comma == std::string::npos) {
    text += ",00";
    // One character inserted, not a one-character text: GCC 12 sees a false overlap in the
    // text form's inlined copy (-Wrestrict) in release builds.
    if (text.front() == ',') text.insert(text.begin(), '0');
    return true;
  }
  // Each step looks at the text as it was trimmed, so ",5" gets both the "0" and the "0".
  if (comma == 0) text.insert(text.begin(), '0');
  if (comma + 2 == length) text += "0";
  if (comma + 1 == length) text += "00";
  return true;
}

std::optional<std::int32_t> DigitTextValue(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

bool IsInt16DigitText(std::string_view digits) {
  const std::optional<std::int32_t> value = DigitTextValue(digits);
  return value && *value <= std::numeric_limits<std::int16_t>::max();
}

bool IsHundredthsText(std::string_view normalised) {
  const std::size_t comma = normalised.find(',');
  if (comma == std::string_view::npos || normalised.size() - comma != 3) return false;
  std::string digits(normalised.substr(0, comma));
  digits += normalised.substr(comma + 1);
  return IsInt16DigitText(digits);
}
