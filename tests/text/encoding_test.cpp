#include <gtest/gtest.h>

#include <string>

#include "text/Text.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class IsValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(IsValidUtf8Test, AcceptsOnlyWellFormedUtf8) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// Read eight ASCII bytes at a time: the same verdict wherever the bytes fall against the blocks,
// among ASCII, after an umlaut, or cut off by the end.
TEST_P(IsValidUtf8Test, SameVerdictAtEveryPositionAmongAscii) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (const std::string& lead : {std::string(), std::string("\xC3\xA4")}) {
      for (std::size_t after : {0u, 1u, 7u, 8u, 15u}) {
        const std::string text =
            lead + std::string(before, 'x') + GetParam().bytes + std::string(after, 'y');
        EXPECT_EQ(IsValidUtf8(text), GetParam().valid) << before << " " << after;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, IsValidUtf8Test,
                         ::testing::Values(Utf8Case{"Empty", "", true},
                                           Utf8Case{"Ascii", "Datum=1", true},
                                           Utf8Case{"Umlauts", "Gebühr Straße", true},
                                           Utf8Case{"Euro", "\xE2\x82\xAC", true},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                                           Utf8Case{"Cp1252Umlaut", "Geb\xFChr", false},
                                           Utf8Case{"Cp1252Euro", "\x80", false},
                                           Utf8Case{"StrayContinuation", "a\xA0", false},
                                           Utf8Case{"TruncatedAtEnd", "a\xC3", false},
                                           Utf8Case{"TruncatedThree", "\xE2\x82", false},
                                           Utf8Case{"OverlongTwo", "\xC0\xAF", false},
                                           Utf8Case{"OverlongThree", "\xE0\x80\xAF", false},
                                           Utf8Case{"OverlongFour", "\xF0\x80\x80\xAF", false},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"LeadF5", "\xF5\x80\x80\x80", false},
                                           Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", true}));

TEST(Cp1252Test, DecodesEveryByteAsWindows1252) {
  EXPECT_EQ(Cp1252ToUtf8("Geb\xFChr \xC4\xD6\xDC\xDF"), "Gebühr ÄÖÜß");
  EXPECT_EQ(Cp1252ToUtf8("\x80 \x84\x93\x94 \x9F"), "€ „“” Ÿ");
  EXPECT_EQ(Cp1252ToUtf8("\xA0"), "\xC2\xA0");
  // The code page's holes keep their C1 code points.
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  std::string appended = "x";
  AppendCp1252(appended, 0x80);
  EXPECT_EQ(appended, "x€");
}

TEST(Cp1252Test, EveryByteGivesValidUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(CountCodePoints(utf8), 256u);
}

// A UTF-8 file with one value retyped by an 8-bit editor: each byte is read as what it most
// likely is, never the whole text as one or the other.
TEST(MixedEncodingTest, KeepsUtf8AndReadsOnlyTheStrayBytesAsWindows1252) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"", ""},
      {"Erlöse", "Erlöse"},
      {"Erl\xF6se", "Erlöse"},
      {"Buchungstext Split-Erlöse=Erl\xF6se \x80", "Buchungstext Split-Erlöse=Erlöse €"},
      {"\xC3", "Ã"},                     // a lead byte cut off at the end
      {"\xC3\xC3\xA4", "Ãä"},            // a lead byte without its continuation
      {"\xE2\x82\xAC\xE2\x82", "€â‚"},   // a whole sequence, then a cut one
      {"\xED\xA0\x80", "í\xC2\xA0€"},    // a surrogate is not UTF-8
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF"},  // the mark is UTF-8 (dropping it is the reader's job)
      {"Geb\xC3\xBChr Gr\xF6\xDF"
       "e",
       "Gebühr Größe"},
      {"\x80\xE2\x82\xAC", "€€"},
      {"\xC0\xAF", "À¯"},  // overlong
      {std::string("a\0\xFC", 3), std::string("a\0ü", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MixedUtf8Cp1252ToUtf8(c.bytes), c.text) << c.bytes;
    EXPECT_TRUE(IsValidUtf8(MixedUtf8Cp1252ToUtf8(c.bytes))) << c.bytes;
  }

  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(MixedUtf8Cp1252ToUtf8(all), Cp1252ToUtf8(all));  // no two of them form a sequence
  EXPECT_TRUE(IsValidUtf8(MixedUtf8Cp1252ToUtf8(all + "\xF0\x9F\x98")));
}

// Counted eight bytes at a time with the rest one by one: every position of a multi-byte
// character against the eight-byte blocks, stray continuation and lead bytes, and ASCII runs
// before and after, count as stepping through the text byte by byte does.
TEST(CodePointTest, CountsEveryCharacterWhereverItFallsInTheText) {
  auto byteByByte = [](std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += !IsUtf8Continuation(static_cast<unsigned char>(c));
    return count;
  };
  const std::string pieces[] = {"ä",    "€", "\xF0\x9F\x98\x80", "\x80", "\xBF\xBF", "\xC3",
                                "\xFF", "a"};
  for (const std::string& piece : pieces) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after : {0u, 1u, 7u, 8u, 9u}) {
        const std::string text = std::string(before, 'x') + piece + std::string(after, 'y');
        EXPECT_EQ(CountCodePoints(text), byteByByte(text)) << before << " " << text;
      }
    }
  }
  const std::string mixed = "Zahlung erhalten Ähnlich & Söhne GmbH, Köln 9B5F0G1C7DV6SJLX5 €";
  EXPECT_EQ(CountCodePoints(mixed), 63u);
  EXPECT_EQ(CountCodePoints(std::string(64, 'a')), 64u);
  std::string euros;
  for (int i = 0; i < 11; ++i) euros += "€";
  EXPECT_EQ(CountCodePoints(euros), 11u);  // 33 bytes, one character cut by every block
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(CountCodePoints(all), 256u - 64u);  // 0x80 to 0xBF continue a character
}

TEST(CodePointTest, CutsAndCountsCodePointsNotBytes) {
  EXPECT_EQ(CountCodePoints(""), 0u);
  EXPECT_EQ(CountCodePoints("äöü€x"), 5u);
  EXPECT_EQ(CutToCodePoints("äöü€x", 0), "");
  EXPECT_EQ(CutToCodePoints("äöü€x", 2), "äö");
  EXPECT_EQ(CutToCodePoints("äöü€x", 4), "äöü€");
  EXPECT_EQ(CutToCodePoints("äöü€x", 5), "äöü€x");
  EXPECT_EQ(CutToCodePoints("äöü€x", 99), "äöü€x");
  std::string long999(998, 'a');
  long999 += "ü€";
  EXPECT_EQ(CutToCodePoints(long999, 999), std::string(998, 'a') + "ü");
}

TEST(CodePointTest, LastCodePointsCountsFromTheEnd) {
  EXPECT_EQ(LastCodePoints("01.01.2012", 4), "2012");
  EXPECT_EQ(LastCodePoints("Jahr 2ü12", 4), "2ü12");
  EXPECT_EQ(LastCodePoints("€12", 4), "€12");  // shorter: all of it
  EXPECT_EQ(LastCodePoints("äöü", 0), "");
  EXPECT_EQ(LastCodePoints("", 4), "");
}

TEST(CodePointTest, StepsOverWholeCharacters) {
  const std::string text = "aü€\xF0\x9F\x98\x80";  // 1, 2, 3 and 4 bytes
  EXPECT_EQ(Utf8CharLength(text, 0), 1u);
  EXPECT_EQ(Utf8CharLength(text, 1), 2u);
  EXPECT_EQ(Utf8CharLength(text, 3), 3u);
  EXPECT_EQ(Utf8CharLength(text, 6), 4u);
  EXPECT_EQ(Utf8CharLength("\xC3", 0), 1u);  // a lead cut off at the end
  EXPECT_TRUE(IsUtf8Continuation(0x80));
  EXPECT_TRUE(IsUtf8Continuation(0xBF));
  EXPECT_FALSE(IsUtf8Continuation(0xC3));
  EXPECT_FALSE(IsUtf8Continuation('a'));
}

}  // namespace
