#include "text/Amount.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text/Text.h"

namespace {

// For a number out of double's range: whether it is too large (rather than too small), judged by
// the decimal position of its first significant digit.
bool IsOverflow(std::string_view number) {
  std::size_t k = 0;
  std::int64_t significantIntegerDigits = 0;
  std::int64_t fractionZerosBeforeDigit = 0;
  bool seenNonZero = false;
  for (; k < number.size() && IsDigit(number[k]); ++k) {
    seenNonZero |= number[k] != '0';
    if (seenNonZero) ++significantIntegerDigits;
  }
  if (k < number.size() && number[k] == '.') {
    for (++k; k < number.size() && IsDigit(number[k]); ++k) {
      if (!seenNonZero && number[k] == '0') ++fractionZerosBeforeDigit;
      seenNonZero |= number[k] != '0';
    }
  }
  if (!seenNonZero) return false;
  std::int64_t exponent = 0;
  if (k < number.size() && (number[k] == 'e' || number[k] == 'E')) {
    ++k;
    bool negative = false;
    if (k < number.size() && (number[k] == '+' || number[k] == '-')) negative = number[k++] == '-';
    for (; k < number.size() && IsDigit(number[k]); ++k) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[k] - '0');
    }
    if (negative) exponent = -exponent;
  }
  std::int64_t position = significantIntegerDigits > 0 ? significantIntegerDigits + exponent
                                                       : exponent - fractionZerosBeforeDigit;
  return position > 0;
}

// strtod's grammar in the "C" locale for decimal numbers: white space, sign, digits with an
// optional point, an optional exponent; the rest is ignored. Infinity, NaN and hexadecimal forms
// are not amounts and read as no number. A value beyond double's range keeps its sign at the
// largest finite magnitude, so an amount never turns into infinity.
double ReadCDouble(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipCSpaceAndSign(text, negative);
  std::string_view number = text.substr(i);
  // from_chars would also take "inf" and "nan"; a number has to start with a digit or a point
  // followed by a digit.
  bool startsWithDigit = !number.empty() && IsDigit(number[0]);
  bool startsWithPointDigit = number.size() > 1 && number[0] == '.' && IsDigit(number[1]);
  if (!startsWithDigit && !startsWithPointDigit) return 0.0;

  double value = 0.0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                   std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    value = IsOverflow(number) ? std::numeric_limits<double>::max() : 0.0;
  } else if (ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double CLDString::ToDouble() const {
  return AmountToDouble(text_);
}

void CLDString::SetValue(double value) {
  text_ = AmountText(value);
}

void CLDString::SetPercentValue(double value) {
  SetValue(value);
  text_ += '%';
}

namespace {

// The common form of an amount, "-1.234,56": a sign, digits and full stops (which go), at most
// one comma and up to 15 digits. Read as an integer divided by a power of ten, which IEEE
// division rounds exactly as reading the decimal text does. Nothing for any other form.
std::optional<double> ReadPlainAmount(std::string_view text) {
  constexpr int kMaxDigits = 15;  // below 2^53: the integer is exact
  static constexpr std::array<double, kMaxDigits + 1> kPowers = {
      1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::int64_t digits = 0;
  int count = 0, decimals = 0;
  bool comma = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (++count > kMaxDigits) return std::nullopt;
      digits = digits * 10 + (c - '0');
      if (comma) ++decimals;
    } else if (c == ',' && !comma) {
      comma = true;
    } else if (c != '.') {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowers[static_cast<std::size_t>(decimals)];
  return negative ? -value : value;
}

// Writes value as std::to_chars writes it in fixed notation with two decimals, without its cost,
// when the result is sure to be the same: the cents are the whole number nearest to value * 100,
// and below 1e10 the product's own rounding error (under 2^-13) cannot change which one that is
// unless the product lies near a half. There, and for larger or non-finite values, it writes
// nothing and gives null.
char* FixedTwoDecimals(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e10)) return nullptr;
  const double scaled = magnitude * 100.0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-3) return nullptr;
  auto cents = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  // to_chars writes the sign of a negative value that rounds to zero, and of -0.0.
  if (std::signbit(value)) *out++ = '-';
  std::array<char, 24> digits{};
  std::size_t count = 0;
  while (cents > 0 || count < 3) {
    digits[count++] = static_cast<char>('0' + cents % 10);
    cents /= 10;
  }
  while (count > 2) *out++ = digits[--count];
  *out++ = '.';
  *out++ = digits[1];
  *out++ = digits[0];
  return out;
}

}  // namespace

double AmountToDouble(std::string_view text) {
  if (const std::optional<double> plain = ReadPlainAmount(text)) return *plain;
  std::string copy;
  copy.reserve(text.size());
  for (char c : text) {
    if (c == '.') continue;
    copy += c == ',' ? '.' : c;
  }
  return ReadCDouble(copy);
}

std::string AmountText(double value) {
  // Nudged away from zero before rounding, so that 12.345, held as 12.3449999..., shows 12,35.
  if (value > kZeroBound) {
    value += 0.0001;
  } else if (value < -kZeroBound) {
    value -= 0.0001;
  }
  // Fixed notation of the largest double has 309 integer digits.
  char buffer[400];
  char* end = FixedTwoDecimals(buffer, value);
  if (!end)
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  // Group dots by the positions of the ungrouped text, right to left, so that earlier inserts do
  // not move the later positions. Four at most: complete below one thousand billion.
  const std::size_t length = text.size();
  for (std::size_t group = 1; group <= 4; ++group) {
    std::size_t digitsRight = 3 * group + 3;  // the decimals, the comma and the groups so far
    if (length <= digitsRight) break;
    if (IsDigit(text[length - digitsRight - 1])) text.insert(length - digitsRight, 1, '.');
  }
  return text;
}

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Digits plain, or one to three digits followed by groups of a separator and three digits.
bool IsWholeNumber(std::string_view whole, char groupSeparator) {
  const std::size_t first = whole.find(groupSeparator);
  if (first == std::string_view::npos) return AllDigits(whole);
  if (first > 3 || !AllDigits(whole.substr(0, first))) return false;
  for (std::size_t at = first; at < whole.size(); at += 4) {
    if (whole[at] != groupSeparator || whole.size() - at < 4 || !AllDigits(whole.substr(at + 1, 3)))
      return false;
  }
  return true;
}

struct Separators {
  char group;
  char decimal;
};

Separators SeparatorsOf(NumberForm form) {
  switch (form) {
    case NumberForm::German:
      return {'.', ','};
  }
  return {'.', ','};  // not reached: every form is listed above
}

}  // namespace

bool IsAmountInForm(std::string_view text, NumberForm form) {
  const Separators separators = SeparatorsOf(form);
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t decimal = text.find(separators.decimal);
  if (decimal != std::string_view::npos && !AllDigits(text.substr(decimal + 1))) return false;
  return IsWholeNumber(text.substr(0, decimal), separators.group);
}

std::string_view SwappedToGermanForm(std::string_view text, NumberForm form, std::string& buffer) {
  const Separators separators = SeparatorsOf(form);
  const Separators german = SeparatorsOf(NumberForm::German);
  buffer.assign(text);
  for (char& c : buffer) {
    if (c == separators.group) {
      c = german.group;
    } else if (c == separators.decimal) {
      c = german.decimal;
    }
  }
  return buffer;
}

bool ReadWrittenAmountCents(std::string_view text, std::int64_t& cents) {
  // One pass over the bytes: every amount of a statement comes through here, most several times.
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  // The whole part runs from "0" to "9.999.999.999": one to thirteen bytes, its groups complete,
  // so its length is never a multiple of four; then the comma and two decimals.
  const auto length = static_cast<std::size_t>(end - at);
  if (length < 4 || length > 16) return false;
  const std::size_t whole = length - 3;
  if (whole % 4 == 0 || end[-3] != ',') return false;
  if (*at == '0' && whole > 1) return false;
  std::int64_t read = 0;
  std::size_t digitsBeforeDot = whole % 4;  // the first group's length, 1 to 3
  for (const char* const comma = end - 3; at != comma; ++at) {
    if (digitsBeforeDot == 0) {
      if (*at != '.') return false;
      digitsBeforeDot = 3;
      continue;
    }
    const auto digit = static_cast<unsigned char>(*at - '0');
    if (digit > 9) return false;
    read = read * 10 + digit;
    --digitsBeforeDot;
  }
  const auto tens = static_cast<unsigned char>(end[-2] - '0');
  const auto ones = static_cast<unsigned char>(end[-1] - '0');
  if (tens > 9 || ones > 9) return false;
  read = read * 100 + tens * 10 + ones;
  cents = negative ? -read : read;
  return true;
}
