#include "TextChecks.h"

#include <array>
#include <cstdint>

namespace text_checks {
namespace {

struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;  // 0: not valid UTF-8 at this position
};

// Decodes the UTF-8 character at `pos`, refusing overlong forms, surrogates and values above
// U+10FFFF.
Decoded DecodeAt(std::string_view text, std::size_t pos) {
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

bool IsForbidden(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool separator = c == 0x2028 || c == 0x2029;
  const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return control || separator || nonCharacter;
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHex[(value >> static_cast<unsigned>(shift)) & 0xFu];
}

}  // namespace

std::optional<std::size_t> FindForbiddenChar(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    if (d.length == 0 || IsForbidden(d.codePoint)) return pos;
    pos += d.length;
  }
  return std::nullopt;
}

bool IsBlank(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (utf8[pos] == ' ' || utf8[pos] == '\t') {
      ++pos;
    } else if (utf8.substr(pos, 2) == "\xC2\xA0") {
      pos += 2;
    } else {
      return false;
    }
  }
  return true;
}

std::string EscapeForbidden(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded d = DecodeAt(utf8, pos);
    if (d.length == 0 || (d.length == 1 && IsForbidden(d.codePoint))) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(utf8[pos]), 2);
      ++pos;
    } else if (IsForbidden(d.codePoint)) {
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
