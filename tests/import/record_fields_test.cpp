// The row check's one-pass readings of a row's cells against the functions that make the record
// line's texts and read them, which say what the host takes.
#include "import/RecordFields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/RowCheck.h"
#include "text/Amount.h"

namespace {

// Texts near an amount's form and off it: signs, full stops and commas anywhere, digit runs of
// every length, and bytes no amount has.
std::string RandomAmountLikeText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"-", ".", ",", "0", "1", "9", "5",
                                                   "7", " ", "e", "+", "x", "00"};
  std::uniform_int_distribution<int> pieceCount(0, 24);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (int i = pieceCount(random); i > 0; --i) text += kPieces[piece(random)];
  return text;
}

// Amounts as statements and users write them, with wholes of one to twenty digits, grouped or
// not, so that the totals cross every bound the host and the amount writer have.
std::string RandomWrittenAmount(std::mt19937& random) {
  std::uniform_int_distribution<int> wholeDigits(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string whole;
  for (int i = wholeDigits(random); i > 0; --i) whole += static_cast<char>('0' + digit(random));
  if (percent(random) < 30) whole = std::string(whole.size(), '9');  // right below a bound
  std::string text = percent(random) < 50 ? "-" : "";
  const bool grouped = percent(random) < 50;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (grouped && i > 0 && (whole.size() - i) % 3 == 0) text += '.';
    text += whole[i];
  }
  text += ',';
  text += static_cast<char>('0' + digit(random));
  text += static_cast<char>('0' + digit(random));
  return text;
}

std::string RandomAmount(std::mt19937& random) {
  std::uniform_int_distribution<int> percent(0, 99);
  return percent(random) < 70 ? RandomWrittenAmount(random) : RandomAmountLikeText(random);
}

TEST(RecordFieldsTest, PlainAmountAnswersAsTheTextMadeOfIt) {
  const std::vector<std::string> cases = {
      "",
      ",",
      "-",
      "1,00",
      "-1.234,56",
      "--1,00",
      "1,0",
      "1,000",
      ",00",
      "-.,00",
      "1,,00",
      "1,0,0",
      "1.2.3,45",
      "1,-2-3",
      "1,.2.3",
      "+1,00",
      " 1,00",
      "1e3,00",
      "999.999.999.999.999,99",
      "9.999.999.999.999.999,99",
      "999999999999999,99",
      "1000000000000000,00",
  };
  for (const std::string& gross : cases) {
    EXPECT_EQ(IsPlainRecordAmount(gross), IsRecordAmount(PlainAmountText(gross))) << gross;
  }
  std::mt19937 random(20260115);
  for (int i = 0; i < 50000; ++i) {
    const std::string gross = RandomAmount(random);
    ASSERT_EQ(IsPlainRecordAmount(gross), IsRecordAmount(PlainAmountText(gross))) << gross;
  }
}

TEST(RecordFieldsTest, SaleHeadAmountAnswersAsTheTextMadeOfIt) {
  struct Case {
    const char *gross, *fee;
    bool taken;
  };
  const Case cases[] = {
      {"10,00", "-0,35", true},
      {"999.999.999.999,99", "0,00", true},  // the writer's bound, where the short answer stops
      {"999.999.999.999,99", "0,01", true},
      {"100.000.000.000.000,00", "0,00", true},   // fifteen digits: the host's last
      {"999.999.999.999.999,99", "0,01", false},  // sixteen
      {"-1.000.000.000.000.000,00", "0,01", false},
      {"1e300", "1e300", false},  // beyond any double
      {"", "", true},
      {"x", "-", true},  // read as 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSaleHeadRecordAmount(c.gross, c.fee), c.taken) << c.gross << " + " << c.fee;
    EXPECT_EQ(IsSaleHeadRecordAmount(c.gross, c.fee),
              IsRecordAmount(SaleHeadAmountText(c.gross, c.fee)))
        << c.gross << " + " << c.fee;
  }
  std::mt19937 random(19991231);
  for (int i = 0; i < 50000; ++i) {
    const std::string gross = RandomAmount(random), fee = RandomAmount(random);
    ASSERT_EQ(IsSaleHeadRecordAmount(gross, fee), IsRecordAmount(SaleHeadAmountText(gross, fee)))
        << gross << " + " << fee;
  }
}

// The row check asks nothing more of an amount that WrittenAmountCents reads: it holds, as it
// stands and made plain, and two of them add up to a sale total the host takes.
TEST(RecordFieldsTest, AmountsAsStatementsWriteThemAreRecordAmountsInEveryForm) {
  std::vector<std::string> written = {"0,00", "-0,00", "0,01", "9.999.999.999,99",
                                      "-9.999.999.999,99"};
  std::mt19937 random(20240229);
  while (written.size() < 3000) {
    std::string text = RandomWrittenAmount(random);
    if (WrittenAmountCents(text)) written.push_back(std::move(text));
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const std::string& amount = written[i];
    ASSERT_TRUE(WrittenAmountCents(amount)) << amount;
    ASSERT_TRUE(IsRecordAmount(amount)) << amount;
    ASSERT_TRUE(IsRecordAmount(PlainAmountText(amount))) << amount;
    const std::string& other = written[(i * 7 + 3) % written.size()];
    ASSERT_TRUE(IsRecordAmount(SaleHeadAmountText(amount, other))) << amount << " + " << other;
  }
}

std::string RandomAccountText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"0", "1", "2", "4", "7",  "9",         "00",
                                                   "-", "+", " ", "x", "\t", "2147483647"};
  std::uniform_int_distribution<int> pieceCount(0, 8);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (int i = pieceCount(random); i > 0; --i) text += kPieces[piece(random)];
  return text;
}

TEST(RecordFieldsTest, AccountReadOnceAnswersAsBothReadings) {
  const std::vector<std::string> cases = {"",
                                          "0",
                                          "0000",
                                          "1210",
                                          "01210",
                                          "2147483647",
                                          "2147483648",
                                          "02147483647",
                                          "99999999999",
                                          "-1",
                                          "+1",
                                          " 1",
                                          "1 ",
                                          "12a",
                                          "a12",
                                          "-0",
                                          "-2147483649",
                                          "4294967296",
                                          "00000000000000000000001",
                                          "\xc3\xa4"};
  for (const std::string& text : cases) {
    const AccountText account = ReadAccountText(text);
    EXPECT_EQ(account.set, IsAccountSet(text)) << text;
    EXPECT_EQ(account.recordAccount, IsRecordAccount(text)) << text;
  }
  std::mt19937 random(20120101);
  for (int i = 0; i < 50000; ++i) {
    const std::string text = RandomAccountText(random);
    const AccountText account = ReadAccountText(text);
    ASSERT_EQ(account.set, IsAccountSet(text)) << text;
    ASSERT_EQ(account.recordAccount, IsRecordAccount(text)) << text;
  }
}

}  // namespace
