#pragma once

#include <ostream>

// Control characters shown escaped, so that each test case has a one-line name.
inline void PrintEscaped(const char* text, std::ostream* os) {
  static const char kHex[] = "0123456789ABCDEF";
  *os << '"';
  for (const char* c = text; *c; ++c) {
    auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x20) {
      *os << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
    } else {
      *os << *c;
    }
  }
  *os << '"';
}
