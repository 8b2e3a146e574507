#include "TextChecks.h"

#include <array>
#include <cstdint>

namespace text_checks {
namespace {

using forbidden_chars::DecodeAt;
using forbidden_chars::Decoded;
using forbidden_chars::IsForbidden;

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHex[(value >> static_cast<unsigned>(shift)) & 0xFu];
}

}  // namespace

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
