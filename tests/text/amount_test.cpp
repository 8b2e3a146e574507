#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/PrintEscaped.h"
#include "text/Amount.h"

namespace {

struct SetValueCase {
  double value;
  const char* text;
};

void PrintTo(const SetValueCase& c, std::ostream* os) {
  *os << std::setprecision(12) << c.value << " gives " << c.text;
}

class SetValueTest : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(SetValueTest, WritesGermanAmountText) {
  CLDString amount;
  amount.SetValue(GetParam().value);
  EXPECT_EQ(amount.Text(), GetParam().text);
  EXPECT_EQ(AmountText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, SetValueTest,
    ::testing::Values(
        // The documented examples.
        SetValueCase{1234567.891, "1.234.567,89"}, SetValueCase{-1234.5, "-1.234,50"},
        SetValueCase{0.0, "0,00"}, SetValueCase{12.345, "12,35"}, SetValueCase{999.999, "1.000,00"},
        // Groups: none below a thousand, the minus sign never followed by a dot.
        SetValueCase{999.99, "999,99"}, SetValueCase{-999.99, "-999,99"},
        SetValueCase{1000.0, "1.000,00"}, SetValueCase{-100000.0, "-100.000,00"},
        SetValueCase{-123456.78, "-123.456,78"}, SetValueCase{1234567890.12, "1.234.567.890,12"},
        SetValueCase{-999999999999.0, "-999.999.999.999,00"},
        // Four dots at most: from a thousand billion on the leading digits stay together.
        SetValueCase{1e15, "1000.000.000.000.000,00"},
        // The nudge of 0.0001 rounds halves held just below .5 upwards, on both sides of zero.
        SetValueCase{0.005, "0,01"}, SetValueCase{-0.005, "-0,01"}, SetValueCase{2.675, "2,68"},
        SetValueCase{-12.30, "-12,30"},
        // Within the zero bound nothing is nudged; "%.2f" keeps the sign of a tiny negative.
        SetValueCase{0.0000002, "0,00"}, SetValueCase{-0.0000002, "-0,00"},
        SetValueCase{0.0000003, "0,00"}));

struct ToDoubleCase {
  const char* text;
  double value;
};

void PrintTo(const ToDoubleCase& c, std::ostream* os) {
  PrintEscaped(c.text, os);
}

class ToDoubleTest : public ::testing::TestWithParam<ToDoubleCase> {};

TEST_P(ToDoubleTest, ReadsLikeStrtodAfterDotsAndCommas) {
  EXPECT_DOUBLE_EQ(CLDString(GetParam().text).ToDouble(), GetParam().value);
  EXPECT_DOUBLE_EQ(AmountToDouble(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, ToDoubleTest,
    ::testing::Values(
        // The documented examples.
        ToDoubleCase{"1.234,56", 1234.56}, ToDoubleCase{"-0,01", -0.01}, ToDoubleCase{"0,00", 0.0},
        ToDoubleCase{"Wort", 0.0},
        ToDoubleCase{"1,234.56", 1.23456},  // English notation is misread
        // strtod's grammar: white space, sign, digits, point, exponent; the rest ignored.
        ToDoubleCase{"", 0.0}, ToDoubleCase{"  \t-12,5", -12.5}, ToDoubleCase{"+7", 7.0},
        ToDoubleCase{"12,50 EUR", 12.5}, ToDoubleCase{"3,5e2x", 350.0}, ToDoubleCase{"1E3", 1000.0},
        ToDoubleCase{"2e", 2.0}, ToDoubleCase{",5", 0.5}, ToDoubleCase{"-,5", -0.5},
        ToDoubleCase{"5,", 5.0}, ToDoubleCase{"- 5", 0.0}, ToDoubleCase{"EUR 5", 0.0},
        ToDoubleCase{"1.000.000", 1000000.0},
        // Every full stop goes first, so a point-decimal reads as a whole number.
        ToDoubleCase{".5", 5.0}, ToDoubleCase{"12.34", 1234.0},
        // Hexadecimal and the words for infinity and NaN are not amounts.
        ToDoubleCase{"0x10", 0.0}, ToDoubleCase{"inf", 0.0}, ToDoubleCase{"-Infinity", 0.0},
        ToDoubleCase{"nan", 0.0},
        // Out of range: too small reads as zero, too large stays finite.
        ToDoubleCase{"1e-400", 0.0}, ToDoubleCase{"0,0001e-320", 0.0},
        ToDoubleCase{"1e400", std::numeric_limits<double>::max()},
        ToDoubleCase{"-1e400", -std::numeric_limits<double>::max()},
        ToDoubleCase{"0,001e+420", std::numeric_limits<double>::max()}));

// Amounts in the statement's own form read to the very double that strtod gives for the same
// digits with a decimal point: bit for bit, the sign of zero included, up to the longest digit
// strings and the most decimals.
TEST(AmountTest, StatementFormReadsBitForBitAsStrtod) {
  std::setlocale(LC_ALL, "C");
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    const int decimals = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    const bool negative = random() % 2 == 0;
    std::string german = negative ? "-" : "", c = german;
    for (int d = 0; d < digits; ++d) {
      const int integerLeft = digits - decimals - d;
      if (d > 0 && integerLeft > 0 && integerLeft % 3 == 0) german += '.';
      if (d == digits - decimals) {
        german += ',';
        c += '.';
      }
      const char digit = static_cast<char>('0' + random() % 10);
      german += digit;
      c += digit;
    }
    const double expected = std::strtod(c.c_str(), nullptr);
    const double read = AmountToDouble(german);
    ASSERT_EQ(read, expected) << german;
    ASSERT_EQ(std::signbit(read), std::signbit(expected)) << german;
  }
}

TEST(AmountTest, ToDoubleLeavesTheTextAlone) {
  CLDString amount("1.234,56");
  amount.ToDouble();
  EXPECT_EQ(amount.Text(), "1.234,56");
}

TEST(AmountTest, RoundTripsEveryCentInARange) {
  // Whatever SetValue writes, ToDouble reads back to the same cent.
  for (int cents = -200000; cents <= 200000; cents += 7) {
    double value = cents / 100.0;
    CLDString amount;
    amount.SetValue(value);
    ASSERT_NEAR(amount.ToDouble(), value, 1e-9) << amount.Text();
  }
}

// The digits are those of "%.2f" in the "C" locale after the nudge; only the comma and the group
// dots differ.
TEST(AmountTest, DigitsMatchPrintfOfTheNudgedValue) {
  std::setlocale(LC_ALL, "C");
  for (int i = -300000; i <= 300000; i += 13) {
    double value = i / 1000.0 + i * 1e-7;
    double nudged = value > kZeroBound    ? value + 0.0001
                    : value < -kZeroBound ? value - 0.0001
                                          : value;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", nudged);
    std::string text = AmountText(value);
    std::string digits;
    for (char c : text) {
      if (c != '.') digits += c == ',' ? '.' : c;
    }
    ASSERT_EQ(digits, expected) << value;
  }
}

// Values where rounding to cents is decided by the last bits: near half a cent, at the largest
// magnitudes, zeros with their sign, and a wide random spread.
TEST(AmountTest, DigitsMatchPrintfWhereRoundingIsClose) {
  std::setlocale(LC_ALL, "C");
  std::vector<double> values = {
      0.0,    -0.0,     0.005,        -0.005,        0.0049, 1.005,        2.675, -2.675,
      1.0049, 1234.565, 99999999.995, 9999999999.99, 1e10,   1e10 + 0.005, -1e10, 1e15 + 0.125,
      1e300,  -0.0001,  0.00000026,   -0.00000026,   0.0,    1e-300,       4.35,  0.045};
  std::uint64_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto cents = static_cast<std::int64_t>(state >> 24) % 2000000000 - 1000000000;
    const double jitter = static_cast<double>(static_cast<int>(state % 2001) - 1000) * 1e-6;
    values.push_back(static_cast<double>(cents) / 100.0 + 0.005 * (i % 2) + jitter * (i % 3));
  }
  for (double value : values) {
    const double nudged = value > kZeroBound    ? value + 0.0001
                          : value < -kZeroBound ? value - 0.0001
                                                : value;
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.2f", nudged);
    std::string digits;
    for (char c : AmountText(value)) {
      if (c != '.') digits += c == ',' ? '.' : c;
    }
    ASSERT_EQ(digits, expected) << std::hexfloat << value;
  }
}

TEST(AmountTest, WrittenAmountCentsReadsOnlyTheWrittenForm) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> cents;
  };
  const Case cases[] = {
      {"0,00", 0},
      {"-0,00", 0},
      {"0,01", 1},
      {"-35,67", -3567},
      {"999,99", 99999},
      {"1.000,00", 100000},
      {"-1.234,56", -123456},
      {"9.999.999.999,99", 999999999999},
      {"10.000.000.000,00", std::nullopt},  // beyond ten digits
      {"1234,56", std::nullopt},            // no group dot
      {"1.23,45", std::nullopt},            // a group of two
      {".123,45", std::nullopt},
      {"01,00", std::nullopt},  // a leading zero
      {"00,00", std::nullopt},
      {"1,5", std::nullopt},  // one decimal
      {"1,500", std::nullopt},
      {"1", std::nullopt},
      {",50", std::nullopt},
      {"+1,00", std::nullopt},
      {" 1,00", std::nullopt},
      {"1,00 ", std::nullopt},
      {"--1,00", std::nullopt},
      {"1.5,00", std::nullopt},
      {"1,0a", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12.345.678,90", 1234567890},
      {"-100.000,01", -10000001},
      {"-9.999.999.999,99", -999999999999},
      {"1.2345,00", std::nullopt},  // a group of four
      {"1.000.00,00", std::nullopt},
      {"1..000,00", std::nullopt},
      {"1.000.", std::nullopt},
      {"1,2,34", std::nullopt},  // a second comma
      {"1.000,0-", std::nullopt},
      {"1.000,-1", std::nullopt},
      {"-,00", std::nullopt},
      {"0.000,00", std::nullopt},
      {"1/000,00", std::nullopt},  // the bytes next to the digits
      {"1:000,00", std::nullopt},
      {"1.00:,00", std::nullopt},
      {"1,/0", std::nullopt},
      {"1,0:", std::nullopt},
      {"1\xB0,00", std::nullopt},
      {"1.000;00", std::nullopt},
      {"12345678901,23", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrittenAmountCents(c.text), c.cents) << c.text;
  }
}

// Near misses of the written form, made by changing one byte of written amounts: each is read
// exactly when it is still what AmountText writes (texts that short are below ten billion), and
// then as converting it through a double reads it.
TEST(AmountTest, WrittenAmountCentsTellsTheWrittenFormFromItsNearMisses) {
  const std::string bytes = "0123456789.,- +x";
  std::uint64_t state = 7;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::int64_t cents = static_cast<std::int64_t>(next() % 100000000000ULL) /
                               static_cast<std::int64_t>(1 + next() % 100000);
    std::string text = AmountText(static_cast<double>(next() & 1 ? -cents : cents) / 100.0);
    const std::size_t at = next() % (text.size() + 1);
    const char byte = bytes[next() % bytes.size()];
    switch (next() % 3) {
      case 0:
        text.insert(at, 1, byte);
        break;
      case 1:
        if (at < text.size()) text.erase(at, 1);
        break;
      default:
        if (at < text.size()) text[at] = byte;
        break;
    }
    const bool written = AmountText(AmountToDouble(text)) == text;
    ASSERT_EQ(WrittenAmountCents(text).has_value(), written) << text;
    if (!written) continue;
    ++read;
    ASSERT_EQ(*WrittenAmountCents(text), std::llround(AmountToDouble(text) * 100.0)) << text;
  }
  EXPECT_GT(read, 10000);  // the changes that keep the form are many among them
}

// Every text in the written form is what AmountText writes for its value, so reading it by its
// digits gives what converting it through a double gives.
TEST(AmountTest, WrittenFormIsAmountTextOfItsValue) {
  std::uint64_t state = 99;
  for (int i = 0; i < 300000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int digits = static_cast<int>(state % 13);  // up to twelve digits of cents
    std::int64_t cents = static_cast<std::int64_t>((state >> 20) % 1000000000000ULL);
    for (int d = digits; d < 12; ++d) cents /= 10;
    if (state & 1) cents = -cents;
    const std::string text = AmountText(static_cast<double>(cents) / 100.0);
    ASSERT_EQ(WrittenAmountCents(text), cents) << text;
    ASSERT_EQ(AmountText(AmountToDouble(text)), text);
  }
}

TEST(AmountTest, SetPercentValueAppendsThePercentSign) {
  CLDString amount;
  amount.SetPercentValue(19.0);
  EXPECT_EQ(amount.Text(), "19,00%");
  amount.SetPercentValue(-1234.5);
  EXPECT_EQ(amount.Text(), "-1.234,50%");
}

TEST(AmountTest, ZeroTestUsesTheBoundInclusively) {
  EXPECT_TRUE(IsZeroAmount(0.0));
  EXPECT_TRUE(IsZeroAmount(0.00000025));
  EXPECT_TRUE(IsZeroAmount(-0.00000025));
  EXPECT_FALSE(IsZeroAmount(0.00000026));
  EXPECT_FALSE(IsZeroAmount(-0.00000026));
  EXPECT_FALSE(IsZeroAmount(0.01));
  EXPECT_TRUE(IsZeroAmount(AmountToDouble("0,00")));
  EXPECT_FALSE(IsZeroAmount(AmountToDouble("-0,01")));
}

// The desktop's locale (a German one uses a decimal comma in the C library) must not change
// either conversion.
TEST(AmountTest, IgnoresTheProcessLocale) {
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) {
      german = name;
      break;
    }
  }
  if (!german) GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ(AmountText(-1234.5), "-1.234,50");
  EXPECT_DOUBLE_EQ(AmountToDouble("1.234,56"), 1234.56);
  EXPECT_DOUBLE_EQ(AmountToDouble("3,5e2"), 350.0);
  std::setlocale(LC_ALL, "C");
}

// Statement amounts are read strictly: a text that is not an amount in the German form must never
// pass as one, since converting it would give some other number.
TEST(AmountTest, IsAmountInFormTakesOnlyTheGermanForm) {
  struct Case {
    std::string text;
    bool amount;
  };
  const Case cases[] = {
      {"1.234,56", true},
      {"-1,94", true},
      {"0,00", true},
      {"-0,00", true},
      {"1234,5", true},
      {"12", true},
      {"1.000", true},
      {"-0,001", true},
      {"999.999.999.999.999,99", true},
      {"12345678901234567890,12", true},  // too large for the host, but an amount
      {"", false},
      {"-", false},
      {"-158.75", false},
      {"-1,158.75", false},
      {"-158x,75", false},
      {std::string("-158\0,75", 8), false},
      {std::string("-158,75\0", 8), false},
      {"-1 58,75", false},
      {"- 158,75", false},
      {" 158,75", false},
      {"158,75 ", false},
      {"NaN", false},
      {"nan", false},
      {"inf", false},
      {"--158,75", false},
      {"+158,75", false},
      {"158,75-", false},
      {"1,5e3", false},
      {"0x10", false},
      {",50", false},
      {"5,", false},
      {"1,2,3", false},
      {"1.23,45", false},
      {"1.2345,00", false},
      {"1234.567,00", false},
      {".123,45", false},
      {"1..000,00", false},
      {"1.000.", false},
      {"12,50 EUR", false},
      {"\xE2\x82\xAC"
       "12,50",
       false},
      {"1\xB0,00", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAmountInForm(c.text, NumberForm::German), c.amount)
        << ::testing::PrintToString(c.text);
  }
}

// The German readers read a German text as it stands: no copy for each of a statement's amounts.
TEST(AmountTest, InGermanFormLeavesAGermanTextAsItIs) {
  for (std::string_view text : {"1.234,56", "-1,94", "", "word"}) {
    std::string buffer;
    const std::string_view read = InGermanForm(text, NumberForm::German, buffer);
    EXPECT_EQ(read.data(), text.data());
    EXPECT_EQ(read.size(), text.size());
    EXPECT_TRUE(buffer.empty());
  }
}

}  // namespace
