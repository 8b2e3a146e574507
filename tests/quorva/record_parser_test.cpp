#include <gtest/gtest.h>

#include "RecordParser.h"

namespace err = host_errors;

namespace {

const RecordContext kBooks{{1210, 3400, 4970, 8400}, {"RE", "PP"}};

// The purchase and the sale of the booking-record examples.
const std::string kPurchase =
    R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
const std::string kSaleHead =
    R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1.199,56;1210;0;0;"";"";"EUR")";
const std::string kSaleRevenue = R"(;;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR")";
const std::string kSaleFee = R"(;;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR")";

err::Refusal RefusalOf(const std::string& records) {
  const auto result = ParseRecords(records, kBooks);
  const auto* refusal = std::get_if<err::Refusal>(&result);
  return refusal ? *refusal : err::Refusal{};
}

std::vector<RecordLine> LinesOf(const std::string& records) {
  auto result = ParseRecords(records, kBooks);
  if (auto* refusal = std::get_if<err::Refusal>(&result))
    ADD_FAILURE() << "refused: " << err::ErrorText(*refusal);
  auto* lines = std::get_if<std::vector<RecordLine>>(&result);
  return lines ? *lines : std::vector<RecordLine>{};
}

}  // namespace

TEST(RecordParser, SaleOfThreeLinesKeepsItsFieldsAndTexts) {
  const auto lines = LinesOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kSaleFee + "\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].original, kSaleHead);
  EXPECT_FALSE(lines[0].split);
  EXPECT_EQ(lines[0].bookingDate, "05.03.2012");
  EXPECT_EQ(lines[0].entryDate, "14.03.2012");
  EXPECT_EQ(lines[0].range, "RE");
  EXPECT_EQ(lines[0].documentNumber, 172);
  EXPECT_EQ(lines[0].text, "Bestellung 4711");
  EXPECT_EQ(lines[0].amountCents, 119956);
  EXPECT_EQ(lines[0].debit, 1210);
  EXPECT_EQ(lines[0].credit, 0);
  EXPECT_EQ(lines[0].currency, "EUR");

  EXPECT_TRUE(lines[1].split);
  EXPECT_EQ(lines[1].original, kSaleRevenue);
  EXPECT_EQ(lines[1].text, "Erlöse");
  EXPECT_EQ(lines[1].amountCents, 123456);
  EXPECT_FALSE(lines[1].debit.has_value());
  EXPECT_FALSE(lines[1].documentNumber.has_value());
  EXPECT_EQ(lines[1].credit, 8400);
  EXPECT_EQ(lines[1].taxKey, 3);

  EXPECT_EQ(lines[2].amountCents, -3500);
  EXPECT_EQ(lines[2].credit, 4970);
}

TEST(RecordParser, EmptyTextAndFinalLineFeed) {
  EXPECT_TRUE(LinesOf("").empty());
  EXPECT_EQ(LinesOf(kPurchase).size(), 1u);         // the last line without its line feed
  EXPECT_EQ(LinesOf(kPurchase + "\n").size(), 1u);  // or with it
  EXPECT_EQ(LinesOf(kPurchase + "\n" + kPurchase).size(), 2u);
}

TEST(RecordParser, SemicolonInsideAQuotedTextBelongsToTheText) {
  const auto lines =
      LinesOf(R"(05.03.2012;14.03.2012;"RE";1;"Kabel; 2 m";10,00;3400;1210;0;"";"";"EUR")");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Kabel; 2 m");
}

// Each bad line as the third of a batch: the refusal names its number, line 3 and the field.
TEST(RecordParser, RefusesTheFirstBadLineWithItsNumberAndField) {
  struct Case {
    const char* what;
    std::string line;
    std::int16_t number;
    int field;
    bool afterSale = false;  // the two lines before are a sale's head and revenue lines
  };
  const std::vector<Case> cases = {
      {"eleven fields", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"")",
       err::kFieldCount, 0},
      {"thirteen fields", kPurchase + ";x", err::kFieldCount, 0},
      {"account injects a field",
       R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;12;9;1210;0;"";"";"EUR")", err::kFieldCount, 0},
      {"range unquoted", R"(05.03.2012;14.03.2012;RE;1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kQuoting, 3},
      {"date quoted", R"("05.03.2012";14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kQuoting, 1},
      {"quote inside text", R"(05.03.2012;14.03.2012;"RE";1;"T"x";1,00;3400;1210;0;"";"";"EUR")",
       err::kQuoting, 5},
      {"unclosed quote", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"";"EUR)",
       err::kQuoting, 12},
      {"text runs into the next field",
       R"(05.03.2012;14.03.2012;"RE";1;"T;1,00;3400;1210;0;"";"";"EUR")", err::kQuoting, 5},
      {"carriage return", kPurchase + "\r", err::kQuoting, 12},
      {"30 February", R"(30.02.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kDate, 1},
      {"date form", R"(5.3.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"";"EUR")", err::kDate,
       1},
      {"entry date", R"(05.03.2012;29.02.2011;"RE";1;"T";1,00;3400;1210;0;"";"";"EUR")", err::kDate,
       2},
      {"unknown range", R"(05.03.2012;14.03.2012;"XX";1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kUnknownRange, 3},
      {"range in other case", R"(05.03.2012;14.03.2012;"re";1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kUnknownRange, 3},
      {"document number", R"(05.03.2012;14.03.2012;"RE";-1;"T";1,00;3400;1210;0;"";"";"EUR")",
       err::kDocumentNumber, 4},
      {"amount with point", R"(05.03.2012;14.03.2012;"RE";1;"T";1.00;3400;1210;0;"";"";"EUR")",
       err::kAmount, 6},
      {"one decimal", R"(05.03.2012;14.03.2012;"RE";1;"T";1,0;3400;1210;0;"";"";"EUR")",
       err::kAmount, 6},
      {"bad grouping", R"(05.03.2012;14.03.2012;"RE";1;"T";12.34,00;3400;1210;0;"";"";"EUR")",
       err::kAmount, 6},
      {"unknown debit", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;9999;1210;0;"";"";"EUR")",
       err::kUnknownAccount, 7},
      {"unknown credit", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;12x;0;"";"";"EUR")",
       err::kUnknownAccount, 8},
      {"tax key", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;A;"";"";"EUR")", err::kTaxKey,
       9},
      {"currency", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"";"USD")",
       err::kCurrency, 12},
      {"empty line", "", err::kEmptyLine, 0},
      {"split after a purchase", kSaleRevenue, err::kSplitWithoutSale, 0},
      {"split with a debit", R"(;;"";;"Erlöse";1,00;1210;8400;3;"";"";"EUR")", err::kSplitFields,
       0},
      {"split with a range", R"(;;"RE";;"Erlöse";1,00;;8400;3;"";"";"EUR")", err::kSplitFields, 0},
      {"split to unknown", R"(;;"";;"Erlöse";1,00;;8401;3;"";"";"EUR")", err::kUnknownAccount, 8,
       true},
      {"split amount", R"(;;"";;"Erlöse";1;;8400;3;"";"";"EUR")", err::kAmount, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before =
        c.afterSale ? kSaleHead + "\n" + kSaleRevenue + "\n" : kPurchase + "\n" + kPurchase + "\n";
    const auto refusal = RefusalOf(before + c.line + "\n" + kPurchase);
    EXPECT_EQ(refusal.number, c.number);
    EXPECT_EQ(refusal.line, 3u);
    EXPECT_EQ(refusal.field, c.field);
  }
}

TEST(RecordParser, SplitLinesFollowOnlyASaleHead) {
  EXPECT_EQ(LinesOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kSaleFee + "\n" + kPurchase).size(),
            4u);
  // After the purchase that follows a sale, a split line has no sale to belong to.
  const auto refusal =
      RefusalOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kPurchase + "\n" + kSaleFee);
  EXPECT_EQ(refusal.number, err::kSplitWithoutSale);
  EXPECT_EQ(refusal.line, 4u);
  EXPECT_EQ(RefusalOf(kSaleRevenue).line, 1u);
}

TEST(RecordParser, GermanAmounts) {
  const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
      {"1234,56", 123456},         {"1.234,56", 123456},
      {"-35,00", -3500},           {"0,00", 0},
      {"1.234.567,89", 123456789}, {"999,99", 99999},
      {"-1.199,56", -119956},      {"1,5", std::nullopt},
      {"1,500", std::nullopt},     {",50", std::nullopt},
      {"1234", std::nullopt},      {"1.23,00", std::nullopt},
      {".123,00", std::nullopt},   {"1234.567,00", std::nullopt},
      {"+1,00", std::nullopt},     {"--1,00", std::nullopt},
      {"1 234,00", std::nullopt},  {"", std::nullopt},
      {"1.234.,00", std::nullopt}, {"9999999999999999,00", std::nullopt},
  };
  for (const auto& [text, cents] : cases) EXPECT_EQ(ParseGermanAmount(text), cents) << text;
}

TEST(RecordParser, RealDates) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"05.03.2012", true},  {"29.02.2012", true},  {"29.02.2000", true},  {"29.02.1900", false},
      {"31.04.2012", false}, {"00.01.2012", false}, {"01.13.2012", false}, {"31.12.2012", true},
      {"1.01.2012", false},  {"01-01-2012", false}, {"01.01.12", false},   {"aa.bb.cccc", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidDate(text), valid) << text;
}

TEST(RecordParser, ErrorTextsNameLineAndField) {
  EXPECT_EQ(err::ErrorText({err::kUnknownAccount, 3, 7}),
            "Fehler in Buchungszeile 3: Das Konto in Feld 7 existiert nicht.");
  EXPECT_EQ(
      err::ErrorText({err::kAmount, 0, 0}),
      "Fehler in einer Buchungszeile: Feld 6 enthält keinen gültigen Betrag (Form 1.234,56).");
  EXPECT_EQ(err::ErrorText({err::kDebtorDesignation, 0, 0}), "Die Bezeichnung des Debitors fehlt.");
  EXPECT_EQ(err::ErrorText({4711, 0, 0}), "Unbekannte Fehlernummer 4711.");
}
