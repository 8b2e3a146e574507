/*
 * Byte-wise helpers for text: case folding, character tests, trimming, and conversion between
 * decimal digits and integers, none of them dependent on the locale. Single-character tests form
 * the lowest layer; the comparison, the trims and the integer reader are built on them. The trims
 * return a part of the view they are given, so the caller's text must outlive the result. No
 * function keeps state between calls.
 */
#include "text/Text.h"

#include <charconv>
#include <cstdint>
#include <limits>

char LowerAZ(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAZ(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAZ(c);
  return lower;
}

bool EqualsIgnoreCaseAZ(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAZ(a[i]) != LowerAZ(b[i])) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipCSpaceAndSign(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  // Written even when no sign follows, so the caller's variable needs no value beforehand.
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

std::int32_t ReadDecimalInt(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipCSpaceAndSign(text, negative);
  // Accumulated as a magnitude in 64 bits and clamped as soon as it leaves the 32-bit range, so a
  // long digit run saturates instead of wrapping.
  constexpr std::int64_t kMaxMagnitude = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // The limit is 2147483648, one above the largest positive value, because the smallest negative
    // one has that magnitude: "-2147483648" keeps its value, while "2147483648" is lowered to
    // 2147483647 below.
    if (magnitude > kMaxMagnitude) magnitude = kMaxMagnitude;
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  if (magnitude > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(magnitude);
}

namespace {

// Matched as a pair of bytes: dropping a lone A0 would cut a character such as "à" (C3 A0) in
// half.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

}  // namespace

std::string_view TrimStatementField(std::string_view text) {
  // One loop for both kinds, since blanks and no-break spaces may alternate.
  for (;;) {
    if (!text.empty() && IsCSpace(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(kNoBreakSpace)) {
      text.remove_prefix(kNoBreakSpace.size());
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && IsCSpace(text.back())) {
      text.remove_suffix(1);
    } else if (text.ends_with(kNoBreakSpace)) {
      text.remove_suffix(kNoBreakSpace.size());
    } else {
      break;
    }
  }
  return text;
}

bool IsProfileSpace(char c) {
  // Ctrl-Z: the end-of-file mark that old editors leave after the last line.
  return IsCSpace(c) || c == '\x1A';
}

std::string_view TrimProfileSpace(std::string_view text) {
  while (!text.empty() && IsProfileSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string TwoDigits(int number) {
  // Holds the sign and ten digits of a 32-bit int with room to spare, so ec is not looked at.
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::string text(buffer, end);
  // "%02d" pads with zeros to two characters; a minus sign already makes a one-digit number two.
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}
