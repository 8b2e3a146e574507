/*
 * Drives the import window with statement, rule and settings files and reads back the cells,
 * marks, colours, tool tips and the balance display. A load detects the case of each row, fills in
 * its accounts and marks it; clicks, typed cells and the three renewal buttons then change that
 * table. The renewals differ in what they rewrite: one sets the accounts from the case detected at
 * that moment, one the case column, one debit and credit but not the fee account. Rules, settings
 * and account fields changed after a load reach the cells only through a renewal or the next load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ImportFixture.h"
#include "support/Entry.h"
#include "support/StatementGenerator.h"
#include "text/Text.h"

namespace {

const Colour kGrey = Colour::Rgb(128, 128, 128);
const Colour kOddRow = Colour::Rgb(245, 245, 245);
const Colour kGreen = Colour::Rgb(51, 153, 51);
const Colour kRed = Colour::Rgb(255, 0, 0);
const Colour kWhite = Colour::Rgb(255, 255, 255);

// Rows: 0 transfer in, 1 purchase, 2 sale, 3 ignored.
const std::string kFourRows =
    std::string(kHeader) +
    "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
    "02.01.2012,Lampen Fuchs,Zahlung,Abgeschlossen,\"-5,00\",,T1\n"
    "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2\n"
    "04.01.2012,Shop,Website-Zahlung,Abgeschlossen,\"-5,00\",,T3\n";

class FillTest : public ImportFixture {
 protected:
  Cell At(int row, int column) { return Table().CellAt(row, column).value(); }
  // Leaves out the "Ok?" cell, whose colours follow the mark and are checked on their own. Rows
  // count from 0, so rows 0 and 2 have the window background and rows 1 and 3 the light grey.
  void ExpectRowColours(int row, Colour text) {
    Colour background = row % 2 == 0 ? Colour::Window() : kOddRow;
    for (int column = col::kActive; column < col::kCount; ++column) {
      EXPECT_EQ(At(row, column).textColour, text) << row << "," << column;
      EXPECT_EQ(At(row, column).background, background) << row << "," << column;
    }
  }
  void SetCell(int row, int column, const std::string& text) { Enter(row, column, text); }
};

TEST_F(FillTest, ColumnsOfTheTable) {
  Attach();
  struct Expected {
    const char* title;
    Alignment alignment;
    int width;
  };
  const std::vector<Expected> expected = {
      {"Ok?", Alignment::Left, 30},
      {"Aktiv", Alignment::Left, 55},
      {"Fallart", Alignment::Left, 95},
      {"Sollkonto", Alignment::Right, 55},
      {"Habenkonto", Alignment::Right, 70},
      {"Gebührenkto", Alignment::Right, 80},
      {"Datum", Alignment::Left, 70},
      {"Brutto", Alignment::Right, 70},
      {"Gebühren", Alignment::Right, 60},
      {"Buchungstext (kann editiert werden)", Alignment::Left, 695}};
  ASSERT_EQ(Table().GetColumnCount(), 10);
  for (int column = 0; column < 10; ++column) {
    EXPECT_EQ(Table().Column(column).title, Entry(expected, column).title);
    EXPECT_EQ(Table().Column(column).alignment, Entry(expected, column).alignment);
    EXPECT_EQ(Table().Column(column).width, Entry(expected, column).width);
    // Only the "Aktiv" header carries a box, which starts unticked (0); -1 means no box.
    EXPECT_EQ(Table().GetHeaderCheckbox(column), column == col::kActive ? 0 : -1);
  }
}

TEST_F(FillTest, RowsCellsMarksAndColours) {
  Load(Utf8File(kFourRows));
  ASSERT_EQ(Table().GetItemCount(), 4);
  // The accounts follow from each row's case: the sale of 100,00 with a fee of -2,25 gets 1210,
  // 8400 and the fee account 4970. The transfer passes without a rule, hence the bare ">". Each
  // booking text ends with a blank.
  const std::vector<std::vector<std::string>> expected = {
      {">", "", "Umbuchung (ein)", "1210", "1360", "", "01.01.2012", "50,00", "",
       "Einzahlungen Bank T0 "},
      {">01", "", "Kauf", "3400", "1210", "", "02.01.2012", "-5,00", "",
       "Zahlung Lampen Fuchs T1 "},
      {">02", "", "Verkauf", "1210", "8400", "4970", "03.01.2012", "100,00", "-2,25",
       "Website-Zahlung Jörg T2 "},
      {"", "", "ignorieren", "", "", "", "04.01.2012", "-5,00", "", "Website-Zahlung Shop T3 "}};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < col::kCount; ++column) {
      EXPECT_EQ(Text(row, column), Entry(Entry(expected, row), column)) << row << "," << column;
    }
    EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 1);
  }
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(At(row, col::kOk).textColour, kWhite);
    EXPECT_EQ(At(row, col::kOk).background, kGreen);
    EXPECT_TRUE(Table().IsEditable(row, col::kText));
    EXPECT_EQ(Tip(row, col::kText), "Text editierbar");
    ExpectRowColours(row, Colour::WindowText());
  }
  // The ignored row: ticked but inactive, grey, no mark, text not editable.
  EXPECT_FALSE(dlg->IsRowActive(3));
  ExpectRowColours(3, kGrey);
  EXPECT_EQ(At(3, col::kOk).textColour, kGrey);
  EXPECT_EQ(At(3, col::kOk).background, kOddRow);
  EXPECT_FALSE(Table().IsEditable(3, col::kText));
  // A fill that left redrawing off would keep the window from showing the new rows.
  EXPECT_EQ(Table().IsRedrawOn(), true);
}

TEST_F(FillTest, FailingRowShowsQuestionMarkOnRed) {
  // The only rule asks for "Leuchtmittel", which row 1's text "Zahlung Lampen Fuchs T1 " lacks, so
  // no debit account is filled in and the check fails.
  WriteRules({"1=kauf|3400|Leuchtmittel"});
  Load(Utf8File(kFourRows));
  EXPECT_EQ(Text(1, col::kDebit), "");
  EXPECT_EQ(Text(1, col::kOk), "?");
  EXPECT_EQ(At(1, col::kOk).textColour, kWhite);
  EXPECT_EQ(At(1, col::kOk).background, kRed);
  EXPECT_EQ(Tip(1, col::kOk), "Sollkonto ungültig, editierbar");
  // Completing the account by hand and clicking the box twice brings the mark back.
  EXPECT_TRUE(Table().EndEdit(1, col::kDebit, "4980"));
  ClickActive(1);
  ClickActive(1);
  // The mark is bare because the row passes with the typed 4980 while still no rule applies to it.
  EXPECT_EQ(Text(1, col::kOk), ">");
}

TEST_F(FillTest, MarksCarryTheRuleNumber) {
  // Two digits are the least width, not the greatest: 7 is padded to ">07", 123 stays ">123".
  for (int applying : {7, 123}) {
    SCOPED_TRACE(applying);
    std::vector<std::string> lines;
    for (int number = 1; number <= applying; ++number) {
      // All rules but the last look for "nie", which row 1's text lacks; the last has an empty
      // text and so takes the purchase. The number in the mark is therefore the one under test.
      lines.push_back(std::to_string(number) + "=kauf|3400|" + (number == applying ? "" : "nie"));
    }
    WriteRules(lines);
    if (applying == 7) {
      Load(Utf8File(kFourRows));
    } else {
      // The second pass chooses the file in the window already loaded, which also shows that
      // rewritten rules count at the next load.
      ChooseStatement(Utf8File(kFourRows));
    }
    EXPECT_EQ(Text(1, col::kOk), applying == 7 ? ">07" : ">123");
    EXPECT_EQ(At(1, col::kOk).background, kGreen);
  }
}

TEST_F(FillTest, StatementWithoutDataRowsGivesOneEmptyActiveRow) {
  for (std::string bytes : {Utf8File(kHeader), std::string()}) {
    // Cleared so that the "0,00" expected below must come from this load and not from the pass
    // before.
    fields.balanceAfter.clear();
    Load(bytes);
    ASSERT_EQ(Table().GetItemCount(), 1);
    // The row has no box at all, and with an empty case nothing makes it inactive.
    EXPECT_EQ(Table().GetCheckbox(0, col::kActive), -1);
    EXPECT_TRUE(dlg->IsRowActive(0));
    for (int column = 0; column < col::kCount; ++column) EXPECT_EQ(Text(0, column), "");
    EXPECT_EQ(fields.balanceAfter, "0,00");
    // Assignment alone would construct the new window before the old one is destroyed; the reset
    // ends the old one first, as both use the same screen and fields.
    dlg.reset();
    dlg = std::make_unique<CImportDlg>(screen, fields, Dir());
  }
}

TEST_F(FillTest, ClickingTheActiveBox) {
  host.accounts[1210].balanceCents = 1000;
  Load(Utf8File(kFourRows));
  // Row 3's -5,00 is missing from the sum because its case is ignored.
  EXPECT_EQ(fields.balanceAfter, "152,75");  // 10 + 50 - 5 + 100 - 2,25
  ClickActive(2);
  EXPECT_EQ(Table().GetCheckbox(2, col::kActive), 0);
  EXPECT_FALSE(dlg->IsRowActive(2));
  ExpectRowColours(2, kGrey);
  EXPECT_EQ(Text(2, col::kOk), "");
  EXPECT_FALSE(Table().IsEditable(2, col::kText));
  EXPECT_EQ(Tip(2, col::kText), "Text editierbar");  // the tool tip stays
  // Without the sale and its fee: 152,75 - 100,00 + 2,25 = 55,00.
  EXPECT_EQ(fields.balanceAfter, "55,00");
  ClickActive(2);
  EXPECT_EQ(Text(2, col::kOk), ">02");
  ExpectRowColours(2, Colour::WindowText());
  EXPECT_EQ(fields.balanceAfter, "152,75");
  // A click in another column does nothing here.
  SetCell(0, col::kOk, "x");
  // A refresh of row 0 would replace the "x" with its mark, so its survival shows that neither
  // click caused one. The second click names row 7 of a table with four rows.
  dlg->OnImportTableClick(0, col::kDebit);
  dlg->OnImportTableClick(7, col::kActive);
  EXPECT_EQ(Text(0, col::kOk), "x");
}

TEST_F(FillTest, ClickingTheActiveHeaderTwice) {
  Load(Utf8File(kFourRows));
  int balanceCalls = 0;
  auto countBalanceCalls = [&] {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), "GetAccountBalance"));
  };
  balanceCalls = countBalanceCalls();
  // The header box starts unticked although the rows are ticked, so the first click changes only
  // the header and the second one clears the rows.
  ClickHeader(col::kActive);
  EXPECT_EQ(Table().GetHeaderCheckbox(col::kActive), 1);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 1);
  EXPECT_EQ(Text(0, col::kOk), ">");
  // One balance query for the whole click, not one per row.
  EXPECT_EQ(countBalanceCalls(), balanceCalls + 1);
  ClickHeader(col::kActive);
  EXPECT_EQ(Table().GetHeaderCheckbox(col::kActive), 0);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 0);
    EXPECT_EQ(Text(row, col::kOk), "");
    ExpectRowColours(row, kGrey);
  }
  EXPECT_EQ(fields.balanceAfter, "0,00");
  // Any other header: nothing at all.
  ClickHeader(col::kDebit);
  EXPECT_EQ(countBalanceCalls(), balanceCalls + 2);
  EXPECT_EQ(Text(0, col::kCase), "Umbuchung (ein)");
}

TEST_F(FillTest, RenewAccountsReplacesTypedAccounts) {
  Load(Utf8File(kFourRows));
  // Changed after the load, so 1200 can reach the cells only through the renewal.
  fields.paypal = "1200";
  SetCell(1, col::kDebit, "9999");
  SetCell(2, col::kFeeAccount, "1");
  dlg->OnCommand(control::kRenewAccounts);
  EXPECT_EQ(Text(0, col::kDebit), "1200");
  EXPECT_EQ(Text(1, col::kDebit), "3400");
  EXPECT_EQ(Text(1, col::kCredit), "1200");
  EXPECT_EQ(Text(2, col::kDebit), "1200");
  EXPECT_EQ(Text(2, col::kFeeAccount), "4970");
  // The ignored row has no default accounts, so the renewal leaves its cells empty.
  EXPECT_EQ(Text(3, col::kDebit), "");
  EXPECT_TRUE(Table().IsRedrawOn());
}

// The button's caption names the balance display: it follows the renewed accounts.
TEST_F(FillTest, RenewAccountsButtonRefreshesTheBalanceAfter) {
  Load(Utf8File(kFourRows));
  const std::string before = fields.balanceAfter;
  SetCell(0, col::kDebit, "");  // the transfer now fails its check and adds nothing
  dlg->ShowBalances(false);
  // Guards the last check: if the edit had not moved the display, a renewal that never refreshed
  // it would pass too.
  ASSERT_NE(fields.balanceAfter, before);
  dlg->OnCommand(control::kRenewAccounts);
  EXPECT_EQ(fields.balanceAfter, before);
}

TEST_F(FillTest, RenewAccountsFollowsTheCaseDetectedNow) {
  Load(Utf8File(kFourRows));
  // Row 3 becomes a purchase under the new criteria; its "Fallart" cell keeps the old case.
  SetSetting(settings::kCasePurchase, "Art|Website-Zahlung");
  // The new list replaces the old one: row 3's "Website-Zahlung" matches it and becomes a
  // purchase, while row 1's "Zahlung" does not contain that text and falls to ignored.
  dlg->OnCommand(control::kRenewAccounts);
  EXPECT_EQ(Text(3, col::kCase), "ignorieren");
  EXPECT_EQ(Text(3, col::kDebit), "3400");
  EXPECT_EQ(Text(3, col::kCredit), "1210");
  EXPECT_EQ(Text(1, col::kDebit), "");  // row 1 is no purchase any more
  // Button 1023 then brings the case column up to date; the accounts stay.
  dlg->OnCommand(control::kRenewCases);
  EXPECT_EQ(Text(3, col::kCase), "Kauf");
  EXPECT_EQ(Text(1, col::kCase), "ignorieren");
  EXPECT_EQ(Text(3, col::kDebit), "3400");
  // The box of row 3 was ticked all along; only the ignored case had kept the row inactive.
  EXPECT_TRUE(dlg->IsRowActive(3));
  EXPECT_EQ(Text(3, col::kOk), ">01");
  EXPECT_EQ(Text(1, col::kOk), "");
  ExpectRowColours(1, kGrey);
}

TEST_F(FillTest, RenewRuleAccountsSeesEditedTextsAndKeepsFeeAccounts) {
  WriteRules({"1=kauf|3400|Leuchtmittel", "2=kauf|4980|", "3=verkauf|8400|"});
  Load(Utf8File(kFourRows));
  // Row 1's text lacks "Leuchtmittel", so rule 1 passes it by and rule 2, with its empty text,
  // supplies 4980.
  EXPECT_EQ(Text(1, col::kDebit), "4980");
  ASSERT_TRUE(Table().EndEdit(1, col::kText, "Leuchtmittel E27"));
  SetCell(0, col::kCredit, "1");
  SetCell(2, col::kFeeAccount, "4971");
  fields.transit = "1361";
  // The edited text now fits rules 1 and 2, and the lower number wins: 3400 instead of 4980.
  dlg->OnCommand(control::kRenewRuleAccounts);
  EXPECT_EQ(Text(1, col::kDebit), "3400");
  EXPECT_EQ(Text(1, col::kOk), ">01");
  EXPECT_EQ(Text(0, col::kCredit), "1361");      // transfers renewed too
  EXPECT_EQ(Text(2, col::kFeeAccount), "4971");  // fee column untouched
}

TEST_F(FillTest, RenewalsCoverInactiveRowsAndLeaveBoxesAlone) {
  Load(Utf8File(kFourRows));
  ClickActive(1);
  SetCell(1, col::kDebit, "1");
  dlg->OnCommand(control::kRenewRuleAccounts);
  // Unticked rows are renewed as well; otherwise the typed "1" would still stand there once the
  // row is ticked again.
  EXPECT_EQ(Text(1, col::kDebit), "3400");
  EXPECT_EQ(Table().GetCheckbox(1, col::kActive), 0);
  ExpectRowColours(1, kGrey);
}

TEST_F(FillTest, SettingsEditTakesEffectAtTheNextLoad) {
  Load(
      Utf8File("Tag,Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n"
               "05.05.2012,x,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"));
  // The date is read from "Datum" by default, and that column holds "x" here, so the cell tells
  // which column was used.
  EXPECT_EQ(Text(0, col::kDate), "x");
  SetSetting(settings::kDateColumn, "Tag");
  // Editing the setting leaves the filled table as it is.
  EXPECT_EQ(Text(0, col::kDate), "x");
  ChooseStatement(
      Utf8File("Tag,Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n"
               "05.05.2012,x,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"));
  EXPECT_EQ(Text(0, col::kDate), "05.05.2012");
}

TEST_F(FillTest, RowQueriesOutsideTheTable) {
  Load(Utf8File(kFourRows));
  EXPECT_FALSE(dlg->IsRowActive(4));
  EXPECT_FALSE(dlg->IsRowActive(-1));
  // A row outside the table counts as inactive, yet its text colour is not the grey of inactive
  // rows.
  EXPECT_EQ(dlg->RowTextColour(4), Colour::WindowText());
  EXPECT_EQ(dlg->RowBackground(1), kOddRow);
  EXPECT_EQ(dlg->RowBackground(2), Colour::Window());
  dlg->RefreshRowDisplay(4);  // nothing happens, nothing breaks
  EXPECT_EQ(Table().GetItemCount(), 4);
}

TEST_F(FillTest, RowWithoutBoxAndEmptyCaseIsActive) {
  Load(Utf8File(kFourRows));
  // Without a box, only the text in the case cell can make the row inactive.
  SetBox(3, -1);
  SetCell(3, col::kCase, "");
  EXPECT_TRUE(dlg->IsRowActive(3));
  SetCell(3, col::kCase, "Ignorieren");  // the comparison is exact
  // CaseKindOf folds letter case and would read this text as Ignore; the activity of a row goes by
  // the exact "ignorieren".
  EXPECT_TRUE(dlg->IsRowActive(3));
}

}  // namespace

namespace {

// A generated statement with every kind of mark: checking a row again after the fill gives the
// mark the fill showed and writes the same tool tip (checks do not pile notes up).
TEST_F(FillTest, CheckingAgainAfterTheFillKeepsMarksAndToolTips) {
  // Rule 3 has no text and takes the purchases that rule 1 leaves, so both numbers can appear in
  // the marks.
  WriteRules({"1=kauf|3400|Leuchtmittel", "2=verkauf|8400|Kabel", "3=kauf|4980|", "4=einkauf|0|"});
  // Adds the article column to the booking text, which is where the rules look for their texts.
  SetSetting(settings::kBookingTextColumns, "Art|Name|Artikelbezeichnung|Transaktionscode");
  StatementOptions options;
  options.rows = 150;
  options.seed = 11;
  Load(GenerateStatement(options));
  std::map<std::string, int> marks;
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    SCOPED_TRACE(row);
    // Taken before CheckRow runs, as the comparison below needs the tip that the fill wrote.
    std::string tip = Tip(row, col::kOk);
    if (dlg->IsRowActive(row)) {
      bool passes = dlg->CheckRow(row);
      int rule = dlg->LookupRule(row);
      // LookupRule gives 0 when no rule applies, which is shown as a bare ">"; rule 3 gives ">03".
      std::string mark = !passes ? "?" : rule == 0 ? ">" : ">" + TwoDigits(rule);
      EXPECT_EQ(Text(row, col::kOk), mark);
    }
    EXPECT_EQ(Tip(row, col::kOk), tip);
    // The tally lets the final loop prove that no kind of mark was absent; without it, a statement
    // lacking failing rows, say, would pass unnoticed.
    ++marks[Text(row, col::kOk)];
  }
  // Every kind of mark took part; the "einkauf" rule filled sales with 0 (failing), unreported.
  for (const char* mark : {">", ">01", ">02", ">03", "?", ""}) EXPECT_GT(marks[mark], 0) << mark;
}

}  // namespace
