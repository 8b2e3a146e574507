/*
 * Drives the import dialog's row check through its table: each test loads a small statement file,
 * sees what the fill wrote or types new cell texts, calls CheckRow and compares its result with
 * the row's cells and tool tips. The parameterised tests start from one passing set of cells per
 * booking case and spoil one or two of them, so the expected tip tells which step of the check
 * spoke last. The tests on ImportFixture itself load their own files and expect the fill to have
 * marked the rows already, before CheckRow is called again. Rows are addressed by index, so the
 * order of the lines in a loaded file matters.
 */
#include <gtest/gtest.h>

#include "ImportFixture.h"

namespace {

// The cells a check reads, as the user may have left them.
struct Cells {
  // The constants below fill these members by position, so reordering them would silently put
  // texts into the wrong cells. The date stands last so that six values are enough and the date
  // keeps its valid default.
  std::string debit, credit, feeAccount, gross, fee, text;
  std::string date = "01.01.2012";
};

// One run of the check: the texts put into the row, the expected result and the expected tool tip
// of the "Ok?" cell. The name becomes part of the test's name, so it has to be unique within its
// instantiation and made of letters and digits. PrintTo makes gtest show that name for the
// parameter.
struct CheckCase {
  const char* name;
  int row;  // 0 transfer in, 1 transfer out, 2 purchase, 3 sale, 4 ignored
  Cells cells;
  bool passes;
  std::string okTip;
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

// Loads the same five-line statement afresh for each test, so edits made by one test do not reach
// the next.
class RowCheckTest : public ImportFixture {
 protected:
  // This override takes the place of the base class's SetUp, which gtest would otherwise have
  // called, so it has to be called here by hand.
  void SetUp() override {
    ImportFixture::SetUp();
    // The order of these lines gives the row numbers that CheckCase::row and the tests below use.
    // A new line belongs at the end, or every later row number shifts. The amounts are quoted
    // because their decimal comma would otherwise end the field. Row 4 has the type of the sale in
    // row 3, but a negative amount and no fee, and is the row expected to be ignored.
    Load(Utf8File(std::string(kHeader) +
                  "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
                  "01.01.2012,Bank,Abbuchung,Abgeschlossen,\"-50,00\",,T1\n"
                  "01.01.2012,Shop,Zahlung,Abgeschlossen,\"-5,00\",,T2\n"
                  "01.01.2012,Kunde,Website-Zahlung,Abgeschlossen,\"10,00\",\"-0,35\",T3\n"
                  "01.01.2012,Shop,Website-Zahlung,Abgeschlossen,\"-5,00\",,T4\n"));
  }
  // Overwrites all seven cells, with empty texts too, so nothing of the loaded line or of an
  // earlier Put on the same row stays behind in them. The case cell and the "Ok?" cell are not
  // written here.
  void Put(int row, const Cells& cells) {
    auto set = [&](int column, const std::string& text) { Enter(row, column, text); };
    set(col::kDebit, cells.debit);
    set(col::kCredit, cells.credit);
    set(col::kFeeAccount, cells.feeAccount);
    set(col::kGross, cells.gross);
    set(col::kFee, cells.fee);
    set(col::kText, cells.text);
    set(col::kDate, cells.date);
  }
};

// Passes as a transfer in either direction and is used on rows 0 and 1. The empty fee account and
// fee are part of that: a transfer with "4970" or "-0,35" in them fails.
const Cells kTransfer = {"1210", "1360", "", "50,00", "", "Einzahlung"};
// Here the debit account is the one a rule supplies, so a passing purchase still shows a note on
// it. The fee has to stay empty, as even "-0,01" fails.
const Cells kPurchase = {"3400", "1210", "", "-5,00", "", "Zahlung Shop T2 "};
// Unlike the other two, a sale needs both a fee account and a fee other than zero, and its rule
// supplies the credit account. Gross and fee are also checked as a sum: 999.999.999.999.999,00
// plus 1,00 makes sixteen digits before the comma and fails, though each amount would pass alone.
const Cells kSale = {"1210", "8400", "4970", "10,00", "-0,35", "Verkauf"};

// Takes the cells by value and returns the changed copy, so the shared constants stay as they are
// and calls can be nested to spoil two cells at once, as LastFailingStepWins does with debit and
// text.
Cells With(Cells cells, std::string Cells::*field, std::string value) {
  cells.*field = std::move(value);
  return cells;
}

// Joins the loaded statement with a CheckCase parameter; both instantiations below run the same
// test body.
class RowCheckSteps : public RowCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RowCheckSteps, ResultAndOkToolTip) {
  const CheckCase& c = GetParam();
  // The marker tells a check that writes an empty tip from one that writes none: a passing
  // transfer has to replace "vorher" with "", while the ignored row has to keep it.
  Table().SetItemToolTipText(c.row, col::kOk, "vorher");
  Put(c.row, c.cells);
  EXPECT_EQ(dlg->CheckRow(c.row), c.passes);
  EXPECT_EQ(Tip(c.row, col::kOk), c.okTip);
}

// The rule number and line in these notes are those stored when a test starts, so they must change
// together with the rules the fixture provides. In the note, the number and the stored line are
// joined by an equals sign.
const std::string kDebitNote = "Sollkonto editierbar (Regel: 1=kauf|3400|)";
const std::string kCreditNote = "Habenkonto editierbar (Regel: 2=verkauf|8400|)";

// A later step writes its tip over that of an earlier one, while the failure itself remains. With
// debit and text both empty, "Sollkonto ungültig" gives way to "Buchungstext fehlt". In
// SaleDebitHiddenByNote the debit "0" fails first, then the good credit account writes its
// ordinary note over the reason, so the row fails although its tip looks like that of a passing
// sale.
INSTANTIATE_TEST_SUITE_P(
    Steps, RowCheckSteps,
    ::testing::Values(
        CheckCase{"TransferPasses", 0, kTransfer, true, ""},
        CheckCase{"TransferBlankTextIsPresent", 0, With(kTransfer, &Cells::text, " "), true, ""},
        CheckCase{"TransferDebit", 0, With(kTransfer, &Cells::debit, ""), false,
                  "Sollkonto ungültig"},
        CheckCase{"TransferCredit", 1, With(kTransfer, &Cells::credit, "0"), false,
                  "Habenkonto ungültig"},
        CheckCase{"TransferFeeAccount", 1, With(kTransfer, &Cells::feeAccount, "4970"), false,
                  "Gebührenkonto ungültig"},
        CheckCase{"TransferGross", 0, With(kTransfer, &Cells::gross, ""), false, "Brutto ungültig"},
        CheckCase{"TransferGrossWord", 0, With(kTransfer, &Cells::gross, "null"), false,
                  "Brutto ungültig"},
        CheckCase{"TransferFee", 0, With(kTransfer, &Cells::fee, "-0,35"), false,
                  "Gebühr ungültig"},
        CheckCase{"TransferText", 0, With(kTransfer, &Cells::text, ""), false,
                  "Buchungstext fehlt"},
        CheckCase{"LastFailingStepWins", 0,
                  With(With(kTransfer, &Cells::debit, ""), &Cells::text, ""), false,
                  "Buchungstext fehlt"},
        CheckCase{"PurchaseKeepsNote", 2, kPurchase, true, kDebitNote},
        // Read as 12, so set; but the host reads no account in "12x".
        CheckCase{"PurchaseAccountWithTail", 2, With(kPurchase, &Cells::debit, "12x"), false,
                  "Sollkonto keine Kontonummer"},
        CheckCase{"PurchaseDebitMissing", 2, With(kPurchase, &Cells::debit, "x12"), false,
                  "Sollkonto ungültig, editierbar (Regel: 1=kauf|3400|)"},
        CheckCase{"PurchaseCredit", 2, With(kPurchase, &Cells::credit, ""), false,
                  "Habenkonto ungültig"},
        CheckCase{"PurchaseFee", 2, With(kPurchase, &Cells::fee, "-0,01"), false,
                  "Gebühr ungültig"},
        CheckCase{"SalePasses", 3, kSale, true, kCreditNote},
        CheckCase{"SaleDebitHiddenByNote", 3, With(kSale, &Cells::debit, "0"), false, kCreditNote},
        CheckCase{"SaleCreditMissing", 3, With(kSale, &Cells::credit, ""), false,
                  "Habenkonto ungültig, editierbar (Regel: 2=verkauf|8400|)"},
        CheckCase{"SaleFeeAccount", 3, With(kSale, &Cells::feeAccount, ""), false,
                  "Gebührenkonto ungültig"},
        CheckCase{"SaleGross", 3, With(kSale, &Cells::gross, "0,00"), false, "Brutto ungültig"},
        CheckCase{"SaleFee", 3, With(kSale, &Cells::fee, ""), false, "Gebühr ungültig"},
        CheckCase{"SaleFeeZeroText", 3, With(kSale, &Cells::fee, "0,00"), false, "Gebühr ungültig"},
        CheckCase{"SaleText", 3, With(kSale, &Cells::text, ""), false, "Buchungstext fehlt"},
        CheckCase{"IgnoredRowPassesUntouched", 4, Cells{}, true, "vorher"}),
    [](const ::testing::TestParamInfo<CheckCase>& test) { return test.param.name; });

// What the host's record parser would refuse in the lines of the row: the steps after the
// others, so their reason shows even when an earlier step fails too.
INSTANTIATE_TEST_SUITE_P(
    RecordFields, RowCheckSteps,
    ::testing::Values(
        CheckCase{"DateWithControlCharacter", 0,
                  With(kTransfer, &Cells::date,
                       "01.01.\x01"
                       "2012"),
                  false, "Datum ungültig"},
        CheckCase{"DateWithSemicolon", 0, With(kTransfer, &Cells::date, "01.01.;2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateWithoutLeadingZeros", 0, With(kTransfer, &Cells::date, "1.1.2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateWithQuotationMark", 0, With(kTransfer, &Cells::date, "01.01.\"2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateLeapDay", 0, With(kTransfer, &Cells::date, "29.02.2024"), true, ""},
        CheckCase{"DateLeapDayOf2000", 0, With(kTransfer, &Cells::date, "29.02.2000"), true, ""},
        CheckCase{"DateNoLeapDayIn2023", 0, With(kTransfer, &Cells::date, "29.02.2023"), false,
                  "Datum ungültig"},
        CheckCase{"DateNoLeapDayIn1900", 0, With(kTransfer, &Cells::date, "29.02.1900"), false,
                  "Datum ungültig"},
        CheckCase{"DateThirtyFirstOfApril", 0, With(kTransfer, &Cells::date, "31.04.2026"), false,
                  "Datum ungültig"},
        CheckCase{"DateLastDayOfYear", 0, With(kTransfer, &Cells::date, "31.12.2012"), true, ""},
        CheckCase{"DateDayZero", 0, With(kTransfer, &Cells::date, "00.01.2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateMonthThirteen", 0, With(kTransfer, &Cells::date, "01.13.2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateYearZero", 0, With(kTransfer, &Cells::date, "01.01.0000"), false,
                  "Datum ungültig"},
        CheckCase{"DateWithSign", 0, With(kTransfer, &Cells::date, "+1.01.2012"), false,
                  "Datum ungültig"},
        CheckCase{"DateWithBlank", 0, With(kTransfer, &Cells::date, "01.01.2012 "), false,
                  "Datum ungültig"},
        CheckCase{"DateMissing", 3, With(kSale, &Cells::date, ""), false, "Datum ungültig"},
        CheckCase{"DateAfterEarlierFailure", 0,
                  With(With(kTransfer, &Cells::debit, ""), &Cells::date, "1.1.2012"), false,
                  "Datum ungültig"},
        CheckCase{"TextAtTheHostsLimit", 0, With(kTransfer, &Cells::text, std::string(4000, 'x')),
                  true, ""},
        CheckCase{"TextOverTheHostsLimit", 0, With(kTransfer, &Cells::text, std::string(4001, 'x')),
                  false, "Buchungstext zu lang"},
        CheckCase{"TextLimitCountsBytes", 2,
                  With(
                      kPurchase, &Cells::text,
                      std::string(1000, 'x') +
                          [] {
                            // Each umlaut takes two bytes in UTF-8, so the text has 1000 + 2 *
                            // 1501 = 4002 bytes but just 2501 characters. It exceeds the limit of
                            // 4000 only when bytes are counted. With 1500 umlauts it would have
                            // exactly 4000 bytes and no longer test the refusal.
                            std::string umlauts;
                            for (int i = 0; i < 1501; ++i) umlauts += "ä";
                            return umlauts;
                          }()),
                  false, "Buchungstext zu lang"},
        CheckCase{"DebitWithTail", 0, With(kTransfer, &Cells::debit, "1210x"), false,
                  "Sollkonto keine Kontonummer"},
        CheckCase{"CreditWithBlank", 0, With(kTransfer, &Cells::credit, " 1360"), false,
                  "Habenkonto keine Kontonummer"},
        CheckCase{"AccountWithLeadingZeros", 0, With(kTransfer, &Cells::debit, "001210"), true, ""},
        CheckCase{"AccountBeyondTheHostsRange", 1, With(kTransfer, &Cells::debit, "2147483648"),
                  false, "Sollkonto keine Kontonummer"},
        CheckCase{"SaleCreditWithSign", 3, With(kSale, &Cells::credit, "+8400"), false,
                  "Habenkonto keine Kontonummer"},
        CheckCase{"SaleFeeAccountWithBlank", 3, With(kSale, &Cells::feeAccount, "4970 "), false,
                  "Gebührenkonto keine Kontonummer"},
        CheckCase{"GrossOfFifteenDigits", 0,
                  With(kTransfer, &Cells::gross, "999.999.999.999.999,99"), true, ""},
        CheckCase{"GrossOfSixteenDigits", 0,
                  With(kTransfer, &Cells::gross, "1.000.000.000.000.000,00"), false,
                  "Brutto zu groß"},
        CheckCase{"NegativeGrossOfFifteenDigits", 2,
                  With(kPurchase, &Cells::gross, "-999.999.999.999.999,99"), true, kDebitNote},
        CheckCase{"GrossAsAmountTextWritesIt", 1,
                  With(kTransfer, &Cells::gross, "1000.000.000.000.000,00"), false,
                  "Brutto zu groß"},
        CheckCase{"SaleFeeOfSixteenDigits", 3,
                  With(With(kSale, &Cells::gross, "1000.000.000.000.000,00"), &Cells::fee,
                       "-1.000.000.000.000.000,00"),
                  false, "Gebühr zu groß"},
        CheckCase{"SaleGrossTooLargeAlone", 3,
                  With(kSale, &Cells::gross, "1000.000.000.000.000,00"), false, "Brutto zu groß"},
        CheckCase{"SaleTotalOfSixteenDigits", 3,
                  With(With(kSale, &Cells::gross, "999.999.999.999.999,00"), &Cells::fee, "1,00"),
                  false, "Brutto plus Gebühr zu groß"},
        CheckCase{"SaleFeeAsTheHostReadsIt", 3, With(kSale, &Cells::fee, "-0,35"), true,
                  kCreditNote}),
    [](const ::testing::TestParamInfo<CheckCase>& test) { return test.param.name; });

// The account cell has a tool tip of its own, apart from the note in the "Ok?" cell. Its wording
// depends on whether an account can be read from the cell: "kann" when there is one, "muss" when
// there is none.
TEST_F(RowCheckTest, AccountCellsMadeEditableWithTheirToolTips) {
  Put(2, With(kPurchase, &Cells::debit, ""));
  // Taken away after the cells are put, so that the editable state expected below has to come from
  // CheckRow, which grants it even though the row fails.
  Table().SetEditable(2, col::kDebit, false);
  EXPECT_FALSE(dlg->CheckRow(2));
  EXPECT_TRUE(Table().IsEditable(2, col::kDebit));
  EXPECT_EQ(Tip(2, col::kDebit), "Sollkonto ist laut Regel ungültig und muss editiert werden.");
  Put(2, kPurchase);
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kDebit), "Sollkonto kann editiert werden.");

  Put(3, kSale);
  EXPECT_TRUE(dlg->CheckRow(3));
  EXPECT_TRUE(Table().IsEditable(3, col::kCredit));
  EXPECT_EQ(Tip(3, col::kCredit), "Habenkonto kann editiert werden.");
  // A word without leading digits counts as no account, just like an empty cell.
  Put(3, With(kSale, &Cells::credit, "Konto"));
  EXPECT_FALSE(dlg->CheckRow(3));
  EXPECT_EQ(Tip(3, col::kCredit), "Habenkonto ist laut Regel ungültig und muss editiert werden.");

  // Transfers write no account tool tips and make nothing editable.
  Put(0, kTransfer);
  dlg->CheckRow(0);
  EXPECT_FALSE(Table().IsEditable(0, col::kDebit));
  EXPECT_EQ(Tip(0, col::kDebit), "");
}

TEST_F(RowCheckTest, NoteNamesTheRuleLineAsStored) {
  // Changes the order and number of the rules, so the purchase rule is now the second and asks for
  // a word in the booking text. The next check has to use these lines without the file being
  // loaded again.
  WriteRules({"1=verkauf|8400|", "2=kauf|3400|Leuchtmittel"});
  Put(2, With(kPurchase, &Cells::text, "Leuchtmittel E27"));
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar (Regel: 2=kauf|3400|Leuchtmittel)");
  // No purchase rule fits this text, so the note loses its rule suffix. The row still passes,
  // because the check judges the account standing in the cell and not whether a rule supplied it.
  Put(2, With(kPurchase, &Cells::text, "Kabel"));
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar");
}

TEST_F(RowCheckTest, CaseIsDetectedAfreshNotReadFromTheCell) {
  Put(2, kPurchase);
  Enter(2, col::kCase, "Umbuchung (ein)");
  dlg->CheckRow(2);
  // Still checked as a purchase: the note, not the transfer's empty tool tip. The rule suffix
  // is gone because the lookup follows the cell.
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar");
  // A settings edit takes effect at the next check.
  SetSetting(settings::kCasePurchase, "Art|Nie");
  Table().SetItemToolTipText(2, col::kOk, "vorher");
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "vorher");
}

// The date and the quotation marks as the statement file has them, through the fill.
TEST_F(ImportFixture, RowsOfTheFileTheHostWouldRefuseAreMarkedWithTheirReason) {
  // What the fill should show for a line: ">" or "?" in the "Ok?" cell, that cell's tool tip, and
  // the text of the case cell.
  struct Expected {
    std::string ok, okTip, caseText;
  };
  // Everything after the date, so that the rows built with it differ in their date alone and a
  // refusal can be put down to it.
  const std::string dateRest = ",Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T\n";
  const std::string good = "01.01.2012" + dateRest;
  const std::string quote = "Anführungszeichen in der Zeile der Importdatei";
  // Each line ends with its own line break and gives exactly one table row, so the array index is
  // also the row number. The date with doubled quotation marks is properly quoted: it reads as
  // 01.01."2012 and therefore fails as a date, not for its marks. The good line at the end shows
  // that the refused rows before it do not affect a later one.
  const std::pair<std::string, Expected> rows[] = {
      {"01.01.\x01"
       "2012" +
           dateRest,
       {"?", "Datum ungültig", "Umbuchung (ein)"}},
      {"01.01.;2012" + dateRest, {"?", "Datum ungültig", "Umbuchung (ein)"}},
      {"1.1.2012" + dateRest, {"?", "Datum ungültig", "Umbuchung (ein)"}},
      {"\"01.01.\"\"2012\"" + dateRest, {"?", "Datum ungültig", "Umbuchung (ein)"}},
      {"29.02.2024" + dateRest, {">", "", "Umbuchung (ein)"}},
      {"29.02.2023" + dateRest, {"?", "Datum ungültig", "Umbuchung (ein)"}},
      // A mark inside a field: the fields are cut as before, the case is found.
      {"01.01.2012,Bank \"Nord,Einzahlungen,Abgeschlossen,\"50,00\",,T\n",
       {"?", quote, "Umbuchung (ein)"}},
      // An unclosed mark swallows the rest of the line: no case fits, yet the row is not ignored.
      {"01.01.2012,\"Bank,Einzahlungen,Abgeschlossen,50,,T\n", {"?", quote, ""}},
      // A character after a closing mark is dropped and shifts the fields.
      {"01.01.2012,\"Bank\" ,Einzahlungen,Abgeschlossen,\"50,00\",,T\n", {"?", quote, ""}},
      // The mark is the last step: it shows over the row's other failures.
      {"1.1.2012,Bank \"Nord,Einzahlungen,Abgeschlossen,\"50,00\",,T\n",
       {"?", quote, "Umbuchung (ein)"}},
      // The host would not store the code with the posted row, and refuse the whole batch.
      {"01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T\x01\n",
       {"?", "Transaktionscode ungültig", "Umbuchung (ein)"}},
      // Its booking text, which holds the code, is too long as well; the code comes later.
      {"01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",," + std::string(4001, 'T') + "\n",
       {"?", "Transaktionscode ungültig", "Umbuchung (ein)"}},
      {"01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T\u202E\n",
       {"?", "Transaktionscode ungültig", "Umbuchung (ein)"}},
      {good, {">", "", "Umbuchung (ein)"}},
  };
  std::string statement = kHeader;
  for (const auto& [line, expected] : rows) statement += line;
  Load(Utf8File(statement));
  // An assertion that ends the test, since the loop below uses the table's row number as an index
  // into the array and would read past its end if there were more rows.
  ASSERT_EQ(Table().GetItemCount(), static_cast<int>(std::size(rows)));
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    const Expected& expected = rows[static_cast<std::size_t>(row)].second;
    // Cut to 80 bytes so that the line with 4001 characters in its transaction code does not flood
    // a failure message.
    SCOPED_TRACE(rows[static_cast<std::size_t>(row)].first.substr(0, 80));
    // These cells come from the fill alone. CheckRow is called after them and has to reach the
    // same verdict, passing just the rows marked ">".
    EXPECT_EQ(Text(row, col::kOk), expected.ok);
    EXPECT_EQ(Tip(row, col::kOk), expected.okTip);
    EXPECT_EQ(Text(row, col::kCase), expected.caseText);
    EXPECT_EQ(dlg->CheckRow(row), expected.ok == ">");
  }
}

// One sale per case, with the case's gross and fee texts as they stand.
template <typename Cases>
std::string SalesOfAmounts(const Cases& cases) {
  // Both amounts are quoted so that a decimal comma stays inside its field. The members gross and
  // fee have to be std::string, because the joining starts from a literal and an embedded NUL must
  // survive it. A quotation mark or line break in an amount would break the line apart.
  std::string statement = kHeader;
  for (const auto& c : cases) {
    statement +=
        "01.01.2012,Kunde,Website-Zahlung,Abgeschlossen,\"" + c.gross + "\",\"" + c.fee + "\",T\n";
  }
  return statement;
}

// An amount field that is no German amount is never read as another number: the cell shows it as
// the file has it, the row is not ignored, and the check names the field. Each of these was once
// read as a different amount or turned the row into "ignorieren".
TEST_F(ImportFixture, AmountsThatAreNoAmountsFailTheCheckAsTheyStand) {
  struct Case {
    std::string gross, fee, reason;
  };
  // The explicit length counts the NUL: four characters before it and three after it make eight.
  // Without it the string would end at "-158" and become a valid amount.
  const std::string nul("-158\0,75", 8);
  const Case cases[] = {
      {"-158.75", "", "Brutto ungültig"},    // English decimals, once -15.875,00
      {"-1,158.75", "", "Brutto ungültig"},  // English groups, once -1,16
      {"-158x,75", "", "Brutto ungültig"},   // once -158,00
      {nul, "", "Brutto ungültig"},          // once -158,00
      {"-1 58,75", "", "Brutto ungültig"},   // once -1,00
      {"- 158,75", "", "Brutto ungültig"},   // once ignored
      {"NaN", "", "Brutto ungültig"},         {"--158,75", "", "Brutto ungültig"},
      {"-158,75e2", "", "Brutto ungültig"},   {"1.23,45", "", "Brutto ungültig"},  // a group of two
      {"+158,75", "", "Brutto ungültig"},     {"-158,75", "-1.94", "Gebühr ungültig"},
      {"158,75", "-1,9x", "Gebühr ungültig"}, {"158,75", "Wort", "Gebühr ungültig"},
  };
  Load(Utf8File(SalesOfAmounts(cases)));
  ASSERT_EQ(Table().GetItemCount(), static_cast<int>(std::size(cases)));
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    const Case& c = cases[static_cast<std::size_t>(row)];
    // PrintToString escapes the NUL byte, which could otherwise cut the trace short.
    SCOPED_TRACE(::testing::PrintToString(c.gross) + " / " + c.fee);
    // An empty case cell differs from "ignorieren": no case could be found, yet the row is marked
    // "?" and fails the check instead of being passed over.
    EXPECT_EQ(Text(row, col::kCase), "");
    EXPECT_EQ(Text(row, col::kOk), "?");
    EXPECT_EQ(Tip(row, col::kOk), c.reason);
    EXPECT_FALSE(dlg->CheckRow(row));
    // The reason picks the cell to compare: gross for "Brutto ungültig", fee for any other reason.
    // For "-158,75" with "-1.94" the fee cell has to show "-1.94" unchanged. A case with a new
    // reason about the gross amount would be compared with the wrong cell unless this choice is
    // extended.
    EXPECT_EQ(c.reason == "Brutto ungültig" ? Text(row, col::kGross) : Text(row, col::kFee),
              c.reason == "Brutto ungültig" ? c.gross : c.fee);
  }
}

// The forms real exports and hand-made files write stay amounts; an empty field is zero.
TEST_F(ImportFixture, AmountsInTheGermanFormsAreRead) {
  struct Case {
    std::string gross, fee, shownGross, shownFee, caseText;
  };
  // A full stop groups thousands, so "1.000" is shown as 1.000,00 and not as 1,00, and missing
  // decimals are filled up, so "1234,5" becomes 1.234,50. That row of 1.000 is ignored because it
  // has no fee, which a sale needs. A zero is shown as an empty cell, whether the file has "0,00"
  // or nothing.
  const Case cases[] = {
      {"1.234,56", "-1,94", "1.234,56", "-1,94", "Verkauf"},
      {"1234,5", "-1,9", "1.234,50", "-1,90", "Verkauf"},
      {"12", "-1", "12,00", "-1,00", "Verkauf"},
      {"1.000.000,00", "-0,35", "1.000.000,00", "-0,35", "Verkauf"},
      {"1.000", "", "1.000,00", "", "ignorieren"},
      {"0,00", "0,00", "", "", "ignorieren"},
      {"", "", "", "", "ignorieren"},
  };
  Load(Utf8File(SalesOfAmounts(cases)));
  ASSERT_EQ(Table().GetItemCount(), static_cast<int>(std::size(cases)));
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    const Case& c = cases[static_cast<std::size_t>(row)];
    SCOPED_TRACE(c.gross + " / " + c.fee);
    EXPECT_EQ(Text(row, col::kGross), c.shownGross);
    EXPECT_EQ(Text(row, col::kFee), c.shownFee);
    EXPECT_EQ(Text(row, col::kCase), c.caseText);
  }
}

}  // namespace
