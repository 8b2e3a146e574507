/*
 * Appends booking lines to one growing string: a head line that fills its first nine fields, or a
 * split line that leaves date, today, range and number empty. Both copy their texts in as they
 * are, so a text has to get None from FindUnsafeRecordChar before it comes here.
 */
#include "posting/RecordFormat.h"

#include <charconv>

namespace {

constexpr std::string_view kLineTail = ";\"\";\"\";\"EUR\"\n";  // fields 10 to 12
constexpr std::string_view kSplitLineHead = ";;\"\";;\"";       // fields 1 to 4 and 5's mark

void AppendInteger(std::string& out, std::int64_t value) {
  // The lowest 64-bit value takes 20 characters, so the conversion cannot run out of room; it
  // writes no terminating zero, hence the append up to result.ptr.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

UnsafeChar FindUnsafeRecordChar(std::string_view text) {
  const std::size_t quote = text.find('"');
  // With no refused character this is text.size(), and a missing quote is npos, which is larger
  // still, so the earlier find decides.
  const std::size_t forbidden = FindHostRefusedChar(text).value_or(text.size());
  if (quote < forbidden) return UnsafeChar::Quote;
  if (forbidden == text.size()) return UnsafeChar::None;
  // Compared unsigned: where char is signed, a byte from 0x80 up would be negative and pass for a
  // control character.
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
