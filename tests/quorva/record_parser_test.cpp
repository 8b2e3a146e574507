/*
 * Checks that ParseRecords turns semicolon-separated booking lines either into a list of
 * RecordLine or into one Refusal with an error number, a line and a field, and checks the amount,
 * date and error-text functions on their own. LinesOf serves the texts that should parse and
 * RefusalOf those that should not. Lines and fields count from 1, and 0 means that the refusal
 * points at no single one. Many cases put the bad line behind good ones, so that the reported line
 * number is really tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "RecordParser.h"
#include "contract/HostLimits.h"

namespace err = host_errors;

namespace {

// The accounts and ranges that exist for the parser in these tests: 9999, 8401 and "XX" are
// refused because they are absent here.
const RecordContext kBooks{{1210, 3400, 4970, 8400}, {"RE", "PP"}};

// The purchase and the sale of the booking-record examples.
const std::string kPurchaseRecord =
    R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
// The head of a sale has the credit account 0, and the split lines below carry the credits
// instead. Their amounts add up to the head's: 1.234,56 less 35,00 is 1.199,56.
const std::string kSaleHead =
    R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1.199,56;1210;0;0;"";"";"EUR")";
// A split line leaves both dates, the document number and the debit account empty, and its range
// is an empty quoted text.
const std::string kSaleRevenue = R"(;;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR")";
const std::string kSaleFee = R"(;;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR")";

err::Refusal RefusalOf(const std::string& records) {
  const auto result = ParseRecords(records, kBooks);
  const auto* refusal = std::get_if<err::Refusal>(&result);
  // Records that parse give a default Refusal instead of a read through a null pointer; the caller
  // then compares it with the error it expects.
  return refusal ? *refusal : err::Refusal{};
}

// The lines view into the records, so the records are kept for the rest of the test program.
std::vector<RecordLine> LinesOf(const std::string& text) {
  // A deque keeps its elements in place when it grows at the end, so views from earlier calls stay
  // valid. A vector could move its strings, and the characters of a short string may lie inside
  // the string object itself.
  static std::deque<std::string> kept;
  const std::string& records = kept.emplace_back(text);
  auto result = ParseRecords(records, kBooks);
  if (auto* refusal = std::get_if<err::Refusal>(&result))
    ADD_FAILURE() << "refused: " << err::ErrorText(*refusal);
  auto* lines = std::get_if<std::vector<RecordLine>>(&result);
  // After a refusal, already recorded as a failure, the list is empty, so callers check its size
  // or use at(0) before they read a line.
  return lines ? *lines : std::vector<RecordLine>{};
}

}  // namespace

TEST(RecordParser, SaleOfThreeLinesKeepsItsFieldsAndTexts) {
  const auto lines = LinesOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kSaleFee + "\n");
  ASSERT_EQ(lines.size(), 3u);
  // The original is the whole line with its quotes but without its line feed.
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
  // An empty field is no value, unlike the 0 that the head line gives as its credit account.
  EXPECT_FALSE(lines[1].debit.has_value());
  EXPECT_FALSE(lines[1].documentNumber.has_value());
  EXPECT_EQ(lines[1].credit, 8400);
  EXPECT_EQ(lines[1].taxKey, 3);

  EXPECT_EQ(lines[2].amountCents, -3500);
  EXPECT_EQ(lines[2].credit, 4970);
}

TEST(RecordParser, EmptyTextAndFinalLineFeed) {
  // A text of no bytes is a batch of no lines, whereas an empty line between others is refused
  // with kEmptyLine.
  EXPECT_TRUE(LinesOf("").empty());
  EXPECT_EQ(LinesOf(kPurchaseRecord).size(), 1u);         // the last line without its line feed
  EXPECT_EQ(LinesOf(kPurchaseRecord + "\n").size(), 1u);  // or with it
  EXPECT_EQ(LinesOf(kPurchaseRecord + "\n" + kPurchaseRecord).size(), 2u);
}

TEST(RecordParser, SemicolonInsideAQuotedTextBelongsToTheText) {
  // Splitting at every semicolon would find thirteen fields here and refuse the line for its field
  // count.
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
    // From 1 to 12, or 0 where the line as a whole is refused, as for a wrong field count.
    int field;
    bool afterSale = false;  // the two lines before are a sale's head and revenue lines
  };
  // The account written as 12;9 becomes two fields, which makes thirteen. Where the quote after T
  // is missing, the text runs on to the next quotation mark, so the fault is reported for field 5.
  // A carriage return before the line feed stands behind the closing quote of field 12 and is
  // refused as a quoting fault there. 29.02.2011 has a valid form but names no real day, as 2011
  // is not a leap year.
  const std::vector<Case> cases = {
      {"eleven fields", R"(05.03.2012;14.03.2012;"RE";1;"T";1,00;3400;1210;0;"";"")",
       err::kFieldCount, 0},
      {"thirteen fields", kPurchaseRecord + ";x", err::kFieldCount, 0},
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
      {"carriage return", kPurchaseRecord + "\r", err::kQuoting, 12},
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
    // The cases with afterSale need an open sale before them, so that the account or the amount is
    // their only fault.
    const std::string before = c.afterSale ? kSaleHead + "\n" + kSaleRevenue + "\n"
                                           : kPurchaseRecord + "\n" + kPurchaseRecord + "\n";
    const auto refusal = RefusalOf(before + c.line + "\n" + kPurchaseRecord);
    EXPECT_EQ(refusal.number, c.number);
    EXPECT_EQ(refusal.line, 3u);
    EXPECT_EQ(refusal.field, c.field);
  }
}

TEST(RecordParser, SplitLinesFollowOnlyASaleHead) {
  EXPECT_EQ(
      LinesOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kSaleFee + "\n" + kPurchaseRecord).size(),
      4u);
  // After the purchase that follows a sale, a split line has no sale to belong to.
  const auto refusal =
      RefusalOf(kSaleHead + "\n" + kSaleRevenue + "\n" + kPurchaseRecord + "\n" + kSaleFee);
  EXPECT_EQ(refusal.number, err::kSplitWithoutSale);
  EXPECT_EQ(refusal.line, 4u);
  // As the first line of a batch, a split line has no sale before it either.
  EXPECT_EQ(RefusalOf(kSaleRevenue).line, 1u);
}

TEST(RecordParser, GermanAmounts) {
  // Exactly two decimals are required, and a minus is the one sign allowed. Points are optional,
  // but once used they must group every three digits: 1234,56 and 1.234,56 both give 123456, while
  // 1234.567,00 gives nothing. The last case is well formed and is refused for its size.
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
  // 2000 is a leap year because 400 divides it; 1900 is none, as 100 divides it but 400 does not.
  // Day and month need two digits each and the year four.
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
  // Without a line number the text speaks of some booking line. Field 6 is named although the
  // refusal carries field 0, so it is part of this error's own text, while the field in the
  // unknown-account text above comes from the refusal.
  EXPECT_EQ(
      err::ErrorText({err::kAmount, 0, 0}),
      "Fehler in einer Buchungszeile: Feld 6 enthält keinen gültigen Betrag (Form 1.234,56).");
  // This error does not concern a booking line, so its text has no line prefix.
  EXPECT_EQ(err::ErrorText({err::kDebtorDesignation, 0, 0}), "Die Bezeichnung des Debitors fehlt.");
  EXPECT_EQ(err::ErrorText({4711, 0, 0}), "Unbekannte Fehlernummer 4711.");
}

// Any text field that would reach a terminal or a line reader with a control character is
// refused, naming the line and the field.
TEST(RecordParser, RefusesForbiddenCharactersInEveryTextField) {
  struct Case {
    const char* what;
    std::string text;
  };
  // C2 85 is U+0085, a control character beyond ASCII. ED A0 80 would encode the surrogate U+D800
  // and C0 AF is a needlessly long form of the slash, so neither is valid UTF-8. The NUL case
  // passes its length, as the string would otherwise end at the zero byte. The right-to-left case
  // is written as two literals because the f that follows is a hex digit and would be read as part
  // of the escape.
  const std::vector<Case> cases = {
      {"tab", "Bestellung\t4711"},
      {"carriage return", "Bestellung\r4711"},
      {"escape sequence", "\x1b[31mrot\x1b[0m"},
      {"0x01", std::string("a\x01", 2)},
      {"NUL", std::string("a\0b", 3)},
      {"DEL", "a\x7f"},
      {"C1 NEL", "a\xC2\x85"},
      {"C1 CSI", "a\xC2\x9B"},
      {"line separator", "a\xE2\x80\xA8"},
      {"paragraph separator", "a\xE2\x80\xA9"},
      {"noncharacter", "a\xEF\xBF\xBE"},
      {"noncharacter FDD0", "a\xEF\xB7\x90"},
      {"invalid UTF-8", "a\xC3"},
      {"surrogate", "a\xED\xA0\x80"},
      {"overlong", "a\xC0\xAF"},
      {"right-to-left override",
       "Rechnung \xE2\x80\xAE"
       "fdp.exe"},
      {"left-to-right embedding", "a\xE2\x80\xAA"},
      {"pop directional formatting", "a\xE2\x80\xAC"},
      {"first strong isolate", "a\xE2\x81\xA8"},
      {"pop directional isolate", "a\xE2\x81\xA9"},
  };
  const auto line = [](int field, const std::string& text) {
    std::array<std::string, 12> f = {"05.03.2012", "14.03.2012", "\"RE\"", "1",
                                     "\"T\"",      "1,00",       "3400",   "1210",
                                     "0",          "\"\"",       "\"\"",   "\"EUR\""};
    // Fields are counted from 1 and the array from 0. The text is quoted, so it replaces the whole
    // field with its quotes.
    f[static_cast<std::size_t>(field - 1)] = "\"" + text + "\"";
    std::string joined;
    // The separator is left out while joined is empty, which works because the first field is
    // never empty here.
    for (const auto& part : f) joined += (joined.empty() ? "" : ";") + part;
    return joined;
  };
  for (const auto& c : cases) {
    // These are the quoted fields. A bad range in field 3 or a bad currency in field 12 has an
    // error of its own, so the expected number shows that the character check comes first.
    for (int field : {3, 5, 10, 11, 12}) {
      SCOPED_TRACE(std::string(c.what) + " in field " + std::to_string(field));
      const auto refusal =
          RefusalOf(kPurchaseRecord + "\n" + line(field, c.text) + "\n" + kPurchaseRecord);
      EXPECT_EQ(refusal.number, err::kForbiddenChar);
      EXPECT_EQ(refusal.line, 2u);
      EXPECT_EQ(refusal.field, field);
    }
  }
  EXPECT_EQ(err::ErrorText({err::kForbiddenChar, 2, 5}),
            "Fehler in Buchungszeile 2: Feld 5 enthält ein unzulässiges Zeichen (ein "
            "Steuerzeichen, auch eines der Schreibrichtung, einen Zeilen- oder Absatztrenner, ein "
            "Nichtzeichen oder kein gültiges UTF-8).");
  // Printable characters beyond ASCII stay welcome.
  EXPECT_EQ(LinesOf(line(5, "Größe ½ € – “Zitat” 😀")).at(0).text, "Größe ½ € – “Zitat” 😀");
}

TEST(RecordParser, FieldsAndBatchHaveALargestSize) {
  const auto withText = [](const std::string& text) {
    return R"(05.03.2012;14.03.2012;"RE";1;")" + text + R"(";1,00;3400;1210;0;"";"";"EUR")";
  };
  const std::string longest(host_limits::kMaxTextBytes, 'A');
  // The limit is inclusive and does not count the quotes around the text; one byte more is refused
  // below.
  EXPECT_EQ(LinesOf(withText(longest)).at(0).text, longest);
  const auto quoted = RefusalOf(kPurchaseRecord + "\n" + withText(longest + "A"));
  EXPECT_EQ(quoted.number, err::kFieldTooLong);
  EXPECT_EQ(quoted.line, 2u);
  EXPECT_EQ(quoted.field, 5);
  // Unquoted fields have the same limit, and it is checked before the form: this is no date
  // either, yet the length is reported.
  const auto bare = RefusalOf(std::string(host_limits::kMaxTextBytes + 1, '1') + ";x");
  EXPECT_EQ(bare.number, err::kFieldTooLong);
  EXPECT_EQ(bare.field, 1);
  // A last bare field without a line feed behind it counts the same.
  EXPECT_EQ(RefusalOf(std::string(host_limits::kMaxTextBytes + 1, '1')).number, err::kFieldTooLong);

  std::string huge(host_limits::kMaxBatchBytes + 1, '\n');
  const auto tooLarge = RefusalOf(huge);
  EXPECT_EQ(tooLarge.number, err::kBatchTooLarge);
  EXPECT_EQ(tooLarge.line, 0u);
  EXPECT_EQ(err::ErrorText(tooLarge),
            "Der Buchungstext ist größer als 100000000 Bytes und wurde nicht angenommen.");
}

// The thirteenth field is refused as it begins, whatever follows it: an unclosed quotation or a
// text far beyond the largest field would otherwise be read first.
TEST(RecordParser, ThirteenthFieldIsRefusedAsItBegins) {
  // Read to their ends, the first tail would be a quoting fault and the second a field that is too
  // long; the expected field count error shows that neither is read that far.
  for (const std::string& tail :
       {std::string(";\"never closed"), ";" + std::string(host_limits::kMaxTextBytes * 3, 'A'),
        std::string(100'000, ';')}) {
    const auto refusal = RefusalOf(kPurchaseRecord + "\n" + kPurchaseRecord + tail);
    EXPECT_EQ(refusal.number, err::kFieldCount);
    EXPECT_EQ(refusal.line, 2u);
  }
  // The first twelve fields are empty here and hold no valid date, but the field count is
  // reported, so it is checked before the fields' contents.
  EXPECT_EQ(RefusalOf(std::string(50'000, ';')).number, err::kFieldCount);
}
