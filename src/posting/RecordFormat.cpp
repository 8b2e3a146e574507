#include "posting/RecordFormat.h"

#include <charconv>

#include "contract/ForbiddenChars.h"

namespace {

constexpr std::string_view kLineTail = ";\"\";\"\";\"EUR\"\n";  // fields 10 to 12
constexpr std::string_view kSplitLineHead = ";;\"\";;\"";       // fields 1 to 4 and 5's mark

void AppendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The explicit bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069): the host refuses them in every text besides the forbidden characters, since they
// reorder what is shown after them.
bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The byte position of the first character the host refuses, or of a byte that is not valid
// UTF-8; the text's size when there is none.
std::size_t FindRefusedChar(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const forbidden_chars::Decoded d = forbidden_chars::DecodeAt(text, pos);
    if (d.length == 0 || forbidden_chars::IsForbidden(d.codePoint) || IsBidiControl(d.codePoint))
      return pos;
    pos += d.length;
  }
  return text.size();
}

}  // namespace

UnsafeChar FindUnsafeRecordChar(std::string_view text) {
  const std::size_t quote = text.find('"');
  const std::size_t forbidden = FindRefusedChar(text);
  if (quote < forbidden) return UnsafeChar::Quote;
  if (forbidden == text.size()) return UnsafeChar::None;
  return static_cast<unsigned char>(text[forbidden]) < 0x20 ? UnsafeChar::Control
                                                            : UnsafeChar::Refused;
}

std::int16_t ContributedTaxKey(const AccountInfo& info) {
  return info.IgnoresTaxKey() ? std::int16_t{0} : info.TaxKey();
}

void AppendHeadLine(std::string& records, const HeadLineFields& line) {
  records.append(line.date).push_back(';');
  records.append(line.today).append(";\"");
  records.append(line.range).append("\";");
  AppendInteger(records, line.documentNumber);
  records.append(";\"").append(line.text).append("\";");
  records.append(line.amount).push_back(';');
  records.append(line.debit).push_back(';');
  records.append(line.credit).push_back(';');
  AppendInteger(records, line.taxKey);
  records.append(kLineTail);
}

void AppendSplitLine(std::string& records, std::string_view text, std::string_view amount,
                     std::string_view account, std::int16_t taxKey) {
  records.append(kSplitLineHead).append(text).append("\";");
  records.append(amount).append(";;");
  records.append(account).push_back(';');
  AppendInteger(records, taxKey);
  records.append(kLineTail);
}
