#include "RecordParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "TextChecks.h"
#include "contract/HostLimits.h"

namespace {

using host_errors::Refusal;
namespace err = host_errors;

constexpr std::size_t kFieldCount = 12;
// The shortest line that can be valid, a split line: ;;"";;"";0,00;;1;0;"";"";"EUR" and its feed.
constexpr std::size_t kShortestLineBytes = 31;
// Fields 3, 5, 10, 11 and 12 (0-based 2, 4, 9, 10, 11) are quoted, all others bare.
constexpr std::array<bool, kFieldCount> kQuoted = {false, false, true,  false, true, false,
                                                   false, false, false, true,  true, true};

struct RawField {
  std::string_view content;
  bool quoted = false;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

template <typename Int>
std::optional<Int> ParseUnsigned(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

using LineFields = std::array<RawField, kFieldCount>;

struct SplitResult {
  LineFields fields;
  std::size_t end = 0;  // where the line ends: its line feed, or the end of the text
};

// Reads one field from `pos`: a quoted field runs to the next '"', which must close it, so a ';'
// inside belongs to the text; a bare field runs to the next ';' or line feed. Never reads more of
// the text than the longest allowed field.
std::variant<RawField, Refusal> ReadField(std::string_view text, std::size_t& pos, int number) {
  const bool quoted = pos < text.size() && text[pos] == '"';
  const std::size_t start = quoted ? pos + 1 : pos;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (i - start > host_limits::kMaxTextBytes) return Refusal{err::kFieldTooLong, 0, number};
    const char c = text[i];
    if (quoted && c == '"') {
      pos = i + 1;
      return RawField{text.substr(start, i - start), true};
    }
    if (quoted && c == '\n') break;  // unclosed
    if (!quoted && (c == ';' || c == '\n')) {
      pos = i;
      return RawField{text.substr(start, i - start), false};
    }
    if (!quoted && c == '"') return Refusal{err::kQuoting, 0, number};
  }
  if (quoted) return Refusal{err::kQuoting, 0, number};
  if (text.size() - start > host_limits::kMaxTextBytes)
    return Refusal{err::kFieldTooLong, 0, number};
  pos = text.size();
  return RawField{text.substr(start), false};
}

// Cuts the line that starts at `pos` into its fields, and stops at the first fault: a thirteenth
// field is refused as soon as it begins.
std::variant<SplitResult, Refusal> SplitLine(std::string_view text, std::size_t pos) {
  SplitResult result;
  std::size_t count = 0;
  while (true) {
    const int number = static_cast<int>(count) + 1;
    if (count == kFieldCount) return Refusal{err::kFieldCount, 0, 0};
    auto field = ReadField(text, pos, number);
    if (auto* refusal = std::get_if<Refusal>(&field)) return *refusal;
    result.fields[count++] = std::get<RawField>(field);
    if (pos >= text.size() || text[pos] == '\n') break;
    if (text[pos] != ';') return Refusal{err::kQuoting, 0, number};
    ++pos;
  }
  result.end = pos;
  if (count != kFieldCount) return Refusal{err::kFieldCount, 0, 0};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (result.fields[i].quoted != kQuoted[i])
      return Refusal{err::kQuoting, 0, static_cast<int>(i) + 1};
  }
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (text_checks::FindForbiddenChar(result.fields[i].content))
      return Refusal{err::kForbiddenChar, 0, static_cast<int>(i) + 1};
  }
  return result;
}

std::optional<std::int32_t> ExistingAccount(std::string_view text, const RecordContext& context) {
  const auto number = ParseUnsigned<std::int32_t>(text);
  if (!number || !context.accounts.contains(*number)) return std::nullopt;
  return number;
}

// Fields 5, 6, 8 to 12: common to head and split lines.
std::optional<Refusal> ParseCommonTail(const LineFields& f, RecordLine& out) {
  out.text = f[4].content;
  const auto amount = ParseGermanAmount(f[5].content);
  if (!amount) return Refusal{err::kAmount, 0, 6};
  out.amountCents = *amount;
  const auto taxKey = ParseUnsigned<std::int16_t>(f[8].content);
  if (!taxKey) return Refusal{err::kTaxKey, 0, 9};
  out.taxKey = *taxKey;
  out.reservedText10 = f[9].content;
  out.reservedText11 = f[10].content;
  if (f[11].content != "EUR") return Refusal{err::kCurrency, 0, 12};
  out.currency = f[11].content;
  return std::nullopt;
}

std::optional<Refusal> ParseHeadLine(const LineFields& f, const RecordContext& context,
                                     RecordLine& out) {
  if (!IsValidDate(f[0].content)) return Refusal{err::kDate, 0, 1};
  if (!IsValidDate(f[1].content)) return Refusal{err::kDate, 0, 2};
  if (!context.ranges.contains(f[2].content)) return Refusal{err::kUnknownRange, 0, 3};
  out.documentNumber = ParseUnsigned<std::int32_t>(f[3].content);
  if (!out.documentNumber) return Refusal{err::kDocumentNumber, 0, 4};
  out.bookingDate = f[0].content;
  out.entryDate = f[1].content;
  out.range = f[2].content;
  if (auto refusal = ParseCommonTail(f, out)) return refusal;
  out.debit = ExistingAccount(f[6].content, context);
  if (!out.debit) return Refusal{err::kUnknownAccount, 0, 7};
  if (f[7].content == "0") {
    out.credit = 0;  // the head line of a sale: its split lines carry the credit side
  } else {
    const auto credit = ExistingAccount(f[7].content, context);
    if (!credit) return Refusal{err::kUnknownAccount, 0, 8};
    out.credit = *credit;
  }
  return std::nullopt;
}

std::optional<Refusal> ParseSplitLine(const LineFields& f, const RecordContext& context,
                                      RecordLine& out) {
  out.split = true;
  if (auto refusal = ParseCommonTail(f, out)) return refusal;
  const auto credit = ExistingAccount(f[7].content, context);
  if (!credit) return Refusal{err::kUnknownAccount, 0, 8};
  out.credit = *credit;
  return std::nullopt;
}

// A split line is recognised by its empty booking date; it must then have the split form.
bool LooksLikeSplit(const LineFields& f) {
  return f[0].content.empty();
}

bool HasSplitForm(const LineFields& f) {
  return f[0].content.empty() && f[1].content.empty() && f[2].content.empty() &&
         f[3].content.empty() && f[6].content.empty();
}

// memchr is fast even in an unoptimised build, where a loop over 50 MB would take a second.
std::size_t CountLineFeeds(std::string_view text) {
  std::size_t feeds = 0;
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); at < end; ++feeds) {
    const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (feed == nullptr) break;
    at = static_cast<const char*>(feed) + 1;
  }
  return feeds;
}

}  // namespace

bool IsValidDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  const auto day = ParseUnsigned<int>(text.substr(0, 2));
  const auto month = ParseUnsigned<int>(text.substr(3, 2));
  const auto year = ParseUnsigned<int>(text.substr(6, 4));
  if (!day || !month || !year || *year < 1 || *month < 1 || *month > 12 || *day < 1) return false;
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  const int last = kDays[static_cast<std::size_t>(*month - 1)] + (*month == 2 && leap ? 1 : 0);
  return *day <= last;
}

std::optional<std::int64_t> ParseGermanAmount(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.size() - comma != 3) return std::nullopt;
  const std::string_view decimals = text.substr(comma + 1);
  const std::string_view whole = text.substr(0, comma);
  if (!AllDigits(decimals) || whole.empty()) return std::nullopt;
  // Plain digits, or grouped: one to three leading digits, then groups of exactly three.
  const std::size_t firstDot = whole.find('.');
  if (firstDot != std::string_view::npos) {
    if (firstDot == 0 || firstDot > 3) return std::nullopt;
    for (std::size_t pos = firstDot; pos < whole.size(); pos += 4)
      if (whole[pos] != '.' || whole.size() - pos < 4) return std::nullopt;
  }
  std::int64_t units = 0;
  int digitCount = 0;
  for (char c : whole) {
    if (c == '.') continue;
    if (!IsDigit(c) || ++digitCount > 15) return std::nullopt;
    units = units * 10 + (c - '0');
  }
  const std::int64_t value = units * 100 + (decimals[0] - '0') * 10 + (decimals[1] - '0');
  return negative ? -value : value;
}

ParseResult ParseRecords(std::string_view records, const RecordContext& context) {
  std::vector<RecordLine> lines;
  if (records.size() > host_limits::kMaxBatchBytes) return Refusal{err::kBatchTooLarge, 0, 0};
  if (records.empty()) return lines;
  if (records.back() == '\n') records.remove_suffix(1);  // ends the last line
  // Growing the vector line by line moved every line up to seventeen times into fresh pages. A text
  // of nothing but line feeds must not reserve more than a text of the shortest valid lines could
  // hold.
  lines.reserve(std::min(CountLineFeeds(records), records.size() / kShortestLineBytes) + 1);
  bool afterSaleHead = false;
  std::size_t number = 0;
  std::size_t pos = 0;
  while (pos <= records.size()) {
    ++number;
    const auto refuse = [number](Refusal refusal) {
      refusal.line = number;
      return refusal;
    };
    if (pos == records.size() || records[pos] == '\n') return refuse({err::kEmptyLine, 0, 0});
    auto split = SplitLine(records, pos);
    if (auto* refusal = std::get_if<Refusal>(&split)) return refuse(*refusal);
    const auto& [fields, end] = std::get<SplitResult>(split);
    RecordLine line;
    line.original = records.substr(pos, end - pos);
    pos = end + 1;
    std::optional<Refusal> refusal;
    if (LooksLikeSplit(fields)) {
      if (!HasSplitForm(fields)) return refuse({err::kSplitFields, 0, 0});
      if (!afterSaleHead) return refuse({err::kSplitWithoutSale, 0, 0});
      refusal = ParseSplitLine(fields, context, line);
    } else {
      refusal = ParseHeadLine(fields, context, line);
      afterSaleHead = !refusal && line.credit == 0;
    }
    if (refusal) return refuse(*refusal);
    lines.push_back(std::move(line));
  }
  return lines;
}
