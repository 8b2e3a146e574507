/*
 * Pins down small text helpers at the edges of their rules: folding case, reading a decimal
 * number, trimming and padding to two digits. Each helper is called directly and its result
 * compared, with no state shared between tests. Letters and white space are taken narrowly: an
 * umlaut is never folded, and whether a no-break space is trimmed depends on the function.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/PrintEscaped.h"
#include "text/Text.h"

namespace {

TEST(CaseTest, FoldsOnlyAToZ) {
  EXPECT_EQ(LowerAZ("DATUM Brutto"), "datum brutto");
  EXPECT_EQ(LowerAZ("GEBÜHR ÄÖÜ ß"), "gebÜhr ÄÖÜ ß");
  // '@' and '[' are the neighbours of 'A' and 'Z', so a range one too wide at either end would
  // change them.
  EXPECT_EQ(LowerAZ('@'), '@');
  EXPECT_EQ(LowerAZ('['), '[');
  EXPECT_TRUE(EqualsIgnoreCaseAZ("Datum", "dATUM"));
  EXPECT_TRUE(EqualsIgnoreCaseAZ("", ""));
  // The ASCII letters match after folding, but Ü and ü remain different bytes, which makes the
  // whole comparison false.
  EXPECT_FALSE(EqualsIgnoreCaseAZ("Gebühr", "GEBÜHR"));
  EXPECT_TRUE(EqualsIgnoreCaseAZ("Gebühr", "GEBüHR"));
  EXPECT_FALSE(EqualsIgnoreCaseAZ("Datum", "Datum "));
  // '@' and '`' sit next to the letters and must not be folded onto them.
  EXPECT_FALSE(EqualsIgnoreCaseAZ("@", "`"));
}

struct DecimalCase {
  const char* text;
  std::int32_t value;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
  PrintEscaped(c.text, os);
}

class ReadDecimalIntTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalIntTest, ReadsLikeStrtolBase10) {
  EXPECT_EQ(ReadDecimalInt(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading skips leading white space, takes at most one sign and stops at the first character that
// is no digit, so "12;9" gives 12 and "+-5" gives 0. Values out of range stop at the nearest
// 32-bit limit: 2147483648 becomes 2147483647. The 23-digit cases exceed 64 bits too, so a wider
// integer alone would not be enough to read them.
INSTANTIATE_TEST_SUITE_P(
    Accounts, ReadDecimalIntTest,
    ::testing::Values(
        DecimalCase{"1210", 1210}, DecimalCase{"", 0}, DecimalCase{"abc", 0},
        DecimalCase{"  \t\n 42", 42}, DecimalCase{"-17", -17}, DecimalCase{"+17", 17},
        DecimalCase{"12;9", 12}, DecimalCase{"12 34", 12}, DecimalCase{"0012", 12},
        DecimalCase{"- 5", 0}, DecimalCase{"+-5", 0}, DecimalCase{"1.234", 1},
        DecimalCase{"\xC2\xA0"
                    "5",
                    0},  // a no-break space is no C white space
        DecimalCase{"2147483647", 2147483647},
        DecimalCase{"2147483648", std::numeric_limits<std::int32_t>::max()},
        DecimalCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        DecimalCase{"-2147483649", std::numeric_limits<std::int32_t>::min()},
        DecimalCase{"99999999999999999999999", std::numeric_limits<std::int32_t>::max()},
        DecimalCase{"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()}));

TEST(TrimTest, StatementFieldsLoseCWhiteSpaceAndNoBreakSpaces) {
  EXPECT_EQ(TrimStatementField(" \t\v\f\r\n Wert \xC2\xA0\t"), "Wert");
  // The literal is split because a hex escape takes every hex digit that follows: an a or c
  // written straight after \xA0 would become part of the escape.
  EXPECT_EQ(TrimStatementField("\xC2\xA0\xC2\xA0"
                               "a b\xC2\xA0"
                               "c\xC2\xA0"),
            "a b\xC2\xA0"
            "c");
  // Both kinds of space alternate here, so trimming one kind and then the other just once would
  // leave something behind.
  EXPECT_EQ(TrimStatementField(" \xC2\xA0 "), "");
  EXPECT_EQ(TrimStatementField(""), "");
  // A lone 0xA0 byte is not UTF-8 and is not a no-break space here.
  EXPECT_EQ(TrimStatementField("x\xA0"), "x\xA0");
}

TEST(TrimTest, ProfileSpaceIsCSpaceAndCtrlZ) {
  EXPECT_EQ(TrimProfileSpace(" \t a b \t "), "a b");
  // What editors leave around a value: Windows line ends, a vertical tab, the DOS end-of-file mark.
  EXPECT_EQ(TrimProfileSpace("\r\n\v\f\x1A"
                             "8400"
                             "\r\x1A\v\f\n"),
            "8400");
  EXPECT_EQ(TrimProfileSpace("a \x1A b"), "a \x1A b");  // inside, it stays
  // Neither the no-break space nor other control characters count.
  EXPECT_EQ(TrimProfileSpace("\xC2\xA0"
                             "a\x1B"),
            "\xC2\xA0"
            "a\x1B");
  // The length is given because a plain literal would end at the zero byte. That byte is not
  // trimmed.
  EXPECT_EQ(TrimProfileSpace(std::string("\0a", 2)), std::string("\0a", 2));
  EXPECT_EQ(TrimProfileSpace("  \r\x1A "), "");
}

// Two is the least width, not a limit, and the sign counts towards it: 100 keeps three characters
// and -5 gets no zero.
TEST(TwoDigitsTest, PadsLikePrintf02d) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(1), "01");
  EXPECT_EQ(TwoDigits(9), "09");
  EXPECT_EQ(TwoDigits(10), "10");
  EXPECT_EQ(TwoDigits(100), "100");
  EXPECT_EQ(TwoDigits(-5), "-5");
  EXPECT_EQ(TwoDigits(-15), "-15");
}

}  // namespace
