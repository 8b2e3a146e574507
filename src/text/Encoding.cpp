#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/Text.h"

namespace {

void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 in 0x80-0x9F; the five holes keep their C1 code points, as the system's
// conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

std::size_t Utf8CharLength(std::string_view utf8, std::size_t i) {
  std::size_t length = 1;
  while (i + length < utf8.size() &&
         IsUtf8Continuation(static_cast<unsigned char>(utf8[i + length]))) {
    ++length;
  }
  return length;
}

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  auto byte = static_cast<unsigned char>(bytes[i]);
  if (byte < 0x80) return 1;
  std::size_t length;
  char32_t cp;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
    cp = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    cp = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    cp = byte & 0x07;
  } else {
    return 0;  // a stray continuation byte, an overlong lead or beyond U+10FFFF
  }
  if (bytes.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(bytes[i + k]);
    if (!IsUtf8Continuation(next)) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) return 0;  // overlong
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;                                  // surrogate
  if (cp > 0x10FFFF) return 0;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (std::size_t i = 0; i < bytes.size();) {
    // Eight plain ASCII bytes at a time: a statement is mostly such text.
    std::uint64_t eight;
    if (bytes.size() - i >= sizeof eight) {
      std::memcpy(&eight, bytes.data() + i, sizeof eight);
      const std::uint64_t high = eight & kHighBits;
      if (high == 0) {
        i += sizeof eight;
        continue;
      }
      // The ASCII bytes before the first one that is not, which on a little-endian machine is
      // the lowest with its high bit set: an umlaut does not cost the rest of its block a step
      // each.
      if constexpr (std::endian::native == std::endian::little) {
        i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
      }
    }
    std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendCp1252(std::string& out, unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    AppendCodePoint(out, kCp1252High[byte - 0x80]);
  } else {
    AppendCodePoint(out, byte);
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) AppendCp1252(out, static_cast<unsigned char>(c));
  return out;
}

std::string MixedUtf8Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) {
      AppendCp1252(out, static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

std::string_view CutToCodePoints(std::string_view utf8, std::size_t maxCodePoints) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsUtf8Continuation(static_cast<unsigned char>(utf8[i]))) continue;
    if (count == maxCodePoints) return utf8.substr(0, i);
    ++count;
  }
  return utf8;
}

std::string_view LastCodePoints(std::string_view utf8, std::size_t count) {
  std::size_t start = utf8.size();
  while (start > 0 && count > 0) {
    --start;
    if (!IsUtf8Continuation(static_cast<unsigned char>(utf8[start]))) --count;
  }
  return utf8.substr(start);
}

std::size_t CountCodePoints(std::string_view utf8) {
  // Every byte but a continuation byte (10xxxxxx) starts a code point. Eight bytes at a time:
  // shifted left by one, each byte's bit 6 lands on its own bit 7, so a byte keeps bit 7 in
  // word & ~(word << 1) exactly when it is a continuation byte; those bits moved down to each
  // byte's bit 0 are added up in the top byte by the multiplication. Eight bytes of plain ASCII,
  // as most cells are, skip even that.
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, utf8.data() + i, sizeof word);
    if ((word & kTopBits) == 0) continue;
    const std::uint64_t marks = (word & ~(word << 1) & kTopBits) >> 7;
    continuations += static_cast<std::size_t>((marks * kEveryByte) >> 56);
  }
  for (; i < utf8.size(); ++i) {
    if (IsUtf8Continuation(static_cast<unsigned char>(utf8[i]))) ++continuations;
  }
  return utf8.size() - continuations;
}
