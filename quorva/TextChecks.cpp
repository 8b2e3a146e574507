/*
 * Walks UTF-8 texts one code point at a time to find what may not be taken, to tell whether
 * anything would show, and to write refused parts as escapes. The three text functions share one
 * loop: DecodeAt reads at a byte position, a length of 0 means that the bytes there do not decode,
 * and otherwise the position moves on by that length. FindForbiddenChar and EscapeForbidden both
 * ask IsRefused, so a text in which the first finds nothing leaves the second unchanged. IsBlank
 * goes by the range tables alone and does not ask whether a character is refused.
 */
#include "TextChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace text_checks {
namespace {

using forbidden_chars::DecodeAt;
using forbidden_chars::Decoded;
using CodeRange = std::pair<char32_t, char32_t>;  // first and last, both included

// Unicode's White_Space property (PropList.txt; unchanged since Unicode 6.3).
constexpr std::array<CodeRange, 10> kWhiteSpace = {{{0x0009, 0x000D},
                                                    {0x0020, 0x0020},
                                                    {0x0085, 0x0085},
                                                    {0x00A0, 0x00A0},
                                                    {0x1680, 0x1680},
                                                    {0x2000, 0x200A},
                                                    {0x2028, 0x2029},
                                                    {0x202F, 0x202F},
                                                    {0x205F, 0x205F},
                                                    {0x3000, 0x3000}}};

// General category Cf (format characters), Unicode 14.0: soft hyphen, zero-width spaces and
// joiners, direction marks and controls, word joiner, byte-order mark, tag characters and the
// like; none of them shows as a character of its own.
constexpr std::array<CodeRange, 21> kFormat = {
    {{0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
     {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
     {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
     {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
     {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
     {0xE0020, 0xE007F}}};

// Unicode's Default_Ignorable_Code_Point property (DerivedCoreProperties.txt, Unicode 14.0): what
// a font draws as nothing, such as the Hangul fillers, the combining grapheme joiner and the
// variation selectors, and the code points kept free for more of them.
constexpr std::array<CodeRange, 17> kDefaultIgnorable = {{{0x00AD, 0x00AD},
                                                          {0x034F, 0x034F},
                                                          {0x061C, 0x061C},
                                                          {0x115F, 0x1160},
                                                          {0x17B4, 0x17B5},
                                                          {0x180B, 0x180F},
                                                          {0x200B, 0x200F},
                                                          {0x202A, 0x202E},
                                                          {0x2060, 0x206F},
                                                          {0x3164, 0x3164},
                                                          {0xFE00, 0xFE0F},
                                                          {0xFEFF, 0xFEFF},
                                                          {0xFFA0, 0xFFA0},
                                                          {0xFFF0, 0xFFF8},
                                                          {0x1BCA0, 0x1BCA3},
                                                          {0x1D173, 0x1D17A},
                                                          {0xE0000, 0xE0FFF}}};

// Characters of their own whose glyph is empty: the blank braille pattern.
constexpr char32_t kBlankGlyph = 0x2800;

// A linear scan that needs no order among the ranges. Both ends count: with kWhiteSpace, U+200A
// still matches the range from U+2000, while U+200B does not.
template <std::size_t N>
bool InRanges(const std::array<CodeRange, N>& ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const CodeRange& r) { return c >= r.first && c <= r.second; });
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  // Starts at the highest of the wanted digits, so the zeros in front are kept: with 4 digits the
  // shifts are 12, 8, 4 and 0, and 0x00AD gives "00AD". Bits above the wanted digits are dropped,
  // so the caller must ask for enough of them.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHex[(value >> static_cast<unsigned>(shift)) & 0xFu];
}

}  // namespace

bool IsBidiControl(char32_t c) {
  // Two ranges rather than one, because characters between them, such as the narrow no-break space
  // U+202F, do not reorder text.
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsRefused(char32_t c) {
  return forbidden_chars::IsForbidden(c) || IsBidiControl(c);
}

std::optional<std::size_t> FindForbiddenChar(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    // The length is tested before the advance below: adding a length of 0 would leave the position
    // where it is and the loop would not end.
    if (d.length == 0 || IsRefused(d.codePoint)) return pos;
    pos += d.length;
  }
  return std::nullopt;
}

bool IsBlank(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    if (d.length == 0) return false;
    const char32_t c = d.codePoint;
    // The tables overlap but none replaces another: U+200B stands in both kFormat and
    // kDefaultIgnorable, U+0600 only in the former and U+3164 only in the latter.
    const bool invisible = InRanges(kWhiteSpace, c) || InRanges(kFormat, c) ||
                           InRanges(kDefaultIgnorable, c) || c == kBlankGlyph;
    if (!invisible) return false;
    pos += d.length;
  }
  return true;
}

std::string EscapeForbidden(std::string_view utf8) {
  std::string out;
  // A lower bound: each escape is longer than the bytes it replaces, so the string grows further
  // once something is escaped.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    // Bytes that do not decode are escaped singly, and decoding resumes at the very next byte, so
    // valid text after a broken sequence is kept: the byte 0xFF followed by "A" becomes \xFFA.
    if (d.length == 0 || (d.length == 1 && IsRefused(d.codePoint))) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(utf8[pos]), 2);
      ++pos;
    } else if (IsRefused(d.codePoint)) {
      out += "\\u{";
      AppendHex(out, static_cast<std::uint32_t>(d.codePoint), d.codePoint > 0xFFFF ? 6 : 4);
      out += '}';
      pos += d.length;
    } else {
      out.append(utf8.substr(pos, d.length));
      pos += d.length;
    }
  }
  return out;
}

}  // namespace text_checks
