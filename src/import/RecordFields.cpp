#include "import/RecordFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "contract/ForbiddenChars.h"
#include "contract/HostLimits.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// The host reads at most this many digits before an amount's comma.
constexpr std::size_t kMaxAmountDigits = 15;

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return false;
  }
  return true;
}

// Only called on digits.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The digits before the comma: plain, or grouped as one to three digits, then groups of three.
bool IsWholePart(std::string_view whole) {
  const std::size_t firstDot = whole.find('.');
  if (firstDot == std::string_view::npos) {
    return AllDigits(whole) && whole.size() <= kMaxAmountDigits;
  }
  if (firstDot == 0 || firstDot > 3 || !AllDigits(whole.substr(0, firstDot))) return false;
  std::size_t digits = firstDot;
  for (std::size_t pos = firstDot; pos < whole.size(); pos += 4) {
    if (whole[pos] != '.' || whole.size() - pos < 4 || !AllDigits(whole.substr(pos + 1, 3))) {
      return false;
    }
    digits += 3;
  }
  return digits <= kMaxAmountDigits;
}

// They reorder what is shown after them, in the stored text and wherever it is printed.
bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string PlainAmountText(std::string_view gross) {
  std::string amount;
  amount.reserve(gross.size());
  for (char c : gross) {
    if (c != '-' && c != '.') amount.push_back(c);
  }
  return amount;
}

std::string SaleHeadAmountText(std::string_view gross, std::string_view fee) {
  return AmountText(AmountToDouble(gross) + AmountToDouble(fee));
}

bool IsRecordDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  const std::string_view dayText = text.substr(0, 2), monthText = text.substr(3, 2),
                         yearText = text.substr(6, 4);
  if (!AllDigits(dayText) || !AllDigits(monthText) || !AllDigits(yearText)) return false;
  const int day = DigitsValue(dayText), month = DigitsValue(monthText),
            year = DigitsValue(yearText);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

bool IsRecordAmount(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.size() - comma != 3) return false;
  return AllDigits(text.substr(comma + 1)) && IsWholePart(text.substr(0, comma));
}

bool IsRecordAccount(std::string_view text) {
  if (!AllDigits(text)) return false;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsPlainRecordAmount(std::string_view gross) {
  // The plain text is one to fifteen digits, a comma and two digits.
  std::size_t whole = 0, decimals = 0;
  bool comma = false;
  for (char c : gross) {
    if (c == '-' || c == '.') continue;  // what PlainAmountText drops
    if (c == ',' && !comma) {
      comma = true;
    } else if (!IsAsciiDigit(c)) {
      return false;
    } else {
      ++(comma ? decimals : whole);
    }
  }
  return comma && whole >= 1 && whole <= kMaxAmountDigits && decimals == 2;
}

bool IsSaleHeadRecordAmount(std::string_view gross, std::string_view fee) {
  // Below this AmountText writes at most thirteen digits before the comma, every group of three
  // with its full stop: always a record amount. Only a larger total's text is made and read.
  constexpr double kSurelyWritable = 1e12;
  const double total = AmountToDouble(gross) + AmountToDouble(fee);
  if (std::fabs(total) < kSurelyWritable) return true;
  return IsRecordAmount(SaleHeadAmountText(gross, fee));
}

AccountText ReadAccountText(std::string_view text) {
  if (!AllDigits(text)) return {ReadDecimalInt(text) != 0, false};
  // Digits alone: the value as written, which IsRecordAccount takes up to the 32-bit limit.
  constexpr std::int64_t kMaxAccount = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > kMaxAccount) return {true, false};
  }
  return {value != 0, true};
}

bool FitsRecordField(std::string_view text) {
  return text.size() <= host_limits::kMaxTextBytes;
}

namespace {
// Whether all eight bytes of word are printable ASCII (0x20 to 0x7E): no top bit set, no byte
// below 0x20 and none equal to 0x7F. The two byte tests borrow across bytes only after a byte
// that already fails, so each answers "any" exactly.
bool AllPrintableAscii(std::uint64_t word) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  const std::uint64_t below20 = (word - 0x20 * kEveryByte) & ~word & kTopBits;
  const std::uint64_t delete7F = word ^ (0x7F * kEveryByte);
  const std::uint64_t equal7F = (delete7F - kEveryByte) & ~delete7F & kTopBits;
  return ((word & kTopBits) | below20 | equal7F) == 0;
}
}  // namespace

std::optional<std::size_t> FindHostRefusedChar(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    // Eight printable bytes at a time: booking texts are mostly plain ASCII.
    std::uint64_t word = 0;
    if (pos + sizeof word <= utf8.size()) {
      std::memcpy(&word, utf8.data() + pos, sizeof word);
      if (AllPrintableAscii(word)) {
        pos += sizeof word;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte >= 0x20 && byte < 0x7F) {  // printable ASCII, most of any text: nothing to decode
      ++pos;
      continue;
    }
    const forbidden_chars::Decoded d = forbidden_chars::DecodeAt(utf8, pos);
    if (d.length == 0 || forbidden_chars::IsForbidden(d.codePoint) || IsBidiControl(d.codePoint))
      return pos;
    pos += d.length;
  }
  return std::nullopt;
}

bool IsStorableCode(std::string_view code) {
  return FitsRecordField(code) && !FindHostRefusedChar(code);
}
