/*
 * Feeds tables of input texts to the debtor text checks and compares the verdict with the expected
 * one. Checks that may rewrite their argument go through ExpectCases, which also compares the text
 * they leave behind. The number limits have a table of their own, where two checks look at the
 * same text, followed by single probes of the conversion to a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "debtors/DebtorTextChecks.h"

namespace {

struct CheckCase {
  const char* name;
  std::string text;
  bool passes;
  std::string after;  // the caller's text afterwards
};

// Each check gets a fresh copy, since it takes a mutable reference and the case is const. Both
// expectations are non-fatal, so one failing case does not hide those after it, and the trace
// names the case.
void ExpectCases(bool (*check)(std::string&), const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(check(text), c.passes);
    EXPECT_EQ(text, c.after);
  }
}

TEST(DebtorTextChecks, IsDigitText) {
  // Trimming counts the UTF-8 no-break space (C2 A0) as a blank and shows in the caller's text
  // even when nothing is left. A blank between digits is kept and fails the text.
  ExpectCases(IsDigitText, {
                               {"empty", "", true, ""},
                               {"whole number", "14", true, "14"},
                               {"blanks around", "  14 ", true, "14"},
                               {"tab and no-break space", "\t7\xC2\xA0", true, "7"},
                               {"only blanks", "   ", true, ""},
                               {"blank inside", "1 4", false, "1 4"},
                               {"letter", "14a", false, "14a"},
                               {"minus", "-14", false, "-14"},
                               {"comma", "1,5", false, "1,5"},
                               {"leading zeros", "0014", true, "0014"},
                           });
}

TEST(DebtorTextChecks, IsAmountText) {
  // Passing does not make a text a number: full stops and an inner minus get through, while a
  // second comma fails.
  ExpectCases(IsAmountText, {
                                {"empty", "", true, ""},
                                {"whole number", "2", true, "2"},
                                {"two decimals", " 2,00 ", true, "2,00"},
                                {"three decimals", "2,505", true, "2,505"},
                                {"full stop", "1.000", true, "1.000"},
                                {"minus anywhere", "2-5", true, "2-5"},
                                {"two commas", "2,0,0", false, "2,0,0"},
                                {"letter", "2,0a", false, "2,0a"},
                                {"blank inside", "2, 00", false, "2, 00"},
                            });
}

TEST(DebtorTextChecks, NormaliseDecimalText) {
  // Accepted texts are filled up to two decimals, so ",5" becomes "0,50", but longer fractions are
  // not cut. A refused text is still trimmed, yet gets no decimals.
  ExpectCases(NormaliseDecimalText, {
                                        {"empty", "", true, "0,00"},
                                        {"only blanks", "  ", true, "0,00"},
                                        {"lone comma", ",", true, "0,00"},
                                        {"leading comma", ",5", true, "0,50"},
                                        {"leading comma, two decimals", ",25", true, "0,25"},
                                        {"whole number", "3", true, "3,00"},
                                        {"one decimal", "2,5", true, "2,50"},
                                        {"trailing comma", "2,", true, "2,00"},
                                        {"two decimals", " 2,00", true, "2,00"},
                                        {"three decimals stay", "2,505", true, "2,505"},
                                        {"thousands full stop", "1.000", true, "1.000,00"},
                                        {"minus inside", "2-5", true, "2-5,00"},
                                        {"two commas", "1,2,3", false, "1,2,3"},
                                        {"letters, trimmed", " abc ", false, "abc"},
                                    });
}

// What the host can take: 16-bit terms, hundredths of a percent in 16 bits, a 32-bit postcode.
TEST(DebtorTextChecks, NumbersTheHostCanTake) {
  struct Case {
    const char* text;
    bool int16;
    bool hundredths;
  };
  // The hundredths column needs exactly two decimals: "327,67" is 32767 hundredths and just fits,
  // "327,68" is one too many. An empty text passes only as a 16-bit term.
  const Case cases[] = {
      {"", true, false},       {"0", true, false},         {"32767", true, false},
      {"32768", false, false}, {"70000", false, false},    {"2,00", false, true},
      {"0,00", false, true},   {"327,67", false, true},    {"327,68", false, false},
      {"2,505", false, false}, {"1.000,00", false, false}, {"2-5,00", false, false},
      {"-2,00", false, false}, {"2,5", false, false},      {"99999999999", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsInt16DigitText(c.text), c.int16);
    EXPECT_EQ(IsHundredthsText(c.text), c.hundredths);
  }
  EXPECT_EQ(DigitTextValue(""), 0);
  EXPECT_EQ(DigitTextValue("01067"), 1067);
  EXPECT_EQ(DigitTextValue("2147483647"), 2147483647);
  // One above the largest signed 32-bit value gives no value instead of wrapping round.
  EXPECT_EQ(DigitTextValue("2147483648"), std::nullopt);
  EXPECT_EQ(DigitTextValue("SW1A 1AA"), std::nullopt);
}

}  // namespace
