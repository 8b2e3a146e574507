#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The characters that no stored text may hold. The host refuses them in every text it takes; the
// module finds them first, to name the row that holds one. Texts are stored and printed again, so
// they must not carry what a terminal or a line-based reader would act on.
namespace forbidden_chars {

// One UTF-8 character: its code point and its length in bytes (0: not valid UTF-8 here).
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// Decodes the UTF-8 character at `pos`, refusing overlong forms, surrogates and values above
// U+10FFFF.
inline Decoded DecodeAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    return {};
  }
  if (text.size() - pos < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {};
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

// A control character (below 0x20, DEL, the C1 controls U+0080 to U+009F), the line and
// paragraph separators U+2028 and U+2029, or a noncharacter (U+FDD0 to U+FDEF, U+xxFFFE,
// U+xxFFFF).
inline bool IsForbidden(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool separator = c == 0x2028 || c == 0x2029;
  const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return control || separator || nonCharacter;
}

// The byte position of the first forbidden character or byte that is not valid UTF-8; nothing
// when the text is clean.
inline std::optional<std::size_t> FindForbiddenChar(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    if (d.length == 0 || IsForbidden(d.codePoint)) return pos;
    pos += d.length;
  }
  return std::nullopt;
}

}  // namespace forbidden_chars
