// The posting run through the main window: cells as the table holds them, the range box, the
// settings file, the real row check, and the handler's dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ImportDlg.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "import/StatementReader.h"
#include "support/FakeHost.h"
#include "support/LoadedWindow.h"
#include "support/PostingExample.h"

namespace {

using Texts = std::vector<std::string>;

// Also serves in the currency table below as the mark of a case that is expected to post.
constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";

const std::string& kStatement = kExampleStatement;
// The batch expected when the first row gets number 170. The example's three rows then take 170 to
// 172, so the range must stand at 173 after one successful run.
const std::string kStatementBatch = ExampleBatchText(170);

// Runs the real window against a fake host. The window, the range box and the screen come from
// LoadedWindow, while the host and the locator that leads to it live here. A test first calls
// Attach, then loads a statement or sets a row, then posts. The fixed "today" is what the second
// field of a record line shows, so expected texts can be written out.
class ImportDlgPostingTest : public ::testing::Test, public LoadedWindow {
 protected:
  void SetUp() override {
    locator.host = &host;
    dlg->SetTodayForRecords("14.03.2012");
  }
  // The window belongs to the base class and would outlive this class's members, so it is
  // destroyed here while the host and the locator still exist.
  void TearDown() override { dlg.reset(); }

  // The range is picked with "re" in small letters, yet the records carry "RE": the name comes
  // from the host's list and not from the text searched for. A failed ASSERT leaves this helper
  // but not the calling test.
  void Attach() {
    ASSERT_EQ(dlg->OnInitDialog(locator), CImportDlg::InitResult::Attached);
    ASSERT_TRUE(fields.SelectRangeIgnoreCase("re"));
  }
  // Loading may itself show messages and ask the host. Both logs are emptied afterwards, so what a
  // test finds in them comes from the posting. The batches and posted rows of earlier runs stay.
  void LoadStatement(const std::string& bytes) {
    ChooseStatement(bytes);
    screen.messages.clear();
    host.calls.clear();
  }
  // Goes through the command dispatch and not straight to the run, so the handler's own error
  // handling is tested too.
  void Post() { dlg->OnCommand(control::kPostBookings); }

  // Replaces the rows with one row of these entries, as a user could leave it.
  void SetSingleRow(const std::string& caseKind, const std::string& debit,
                    const std::string& credit, const std::string& feeAccount,
                    const std::string& gross, const std::string& fee) {
    ImportSession& session = dlg->Session();
    StatementTable statement;
    // The statement merely supplies one data row to write into; its column names and its name
    // value are not what the tests look at.
    ASSERT_TRUE(SplitStatementText("Datum,Name\n05.03.2012,Jemand\n", statement));
    session.LoadStatement(std::move(statement));
    session.Fill();
    const std::pair<int, std::string> entries[] = {
        {col::kCase, caseKind},     {col::kDebit, debit},
        {col::kCredit, credit},     {col::kFeeAccount, feeAccount},
        {col::kDate, "05.03.2012"}, {col::kGross, gross},
        {col::kFee, fee},           {col::kText, "Bestellung 4711"}};
    for (const auto& [column, text] : entries) {
      session.TakeEdit({CellEdit::Kind::Text, 0, column, text, -1});
    }
  }
  // The cell is unlocked first and the edit must be accepted, so a refused edit fails here and not
  // later as a puzzling difference in the batch.
  void EditCell(int row, int column, const std::string& text) {
    CellTable& table = dlg->ImportTable();
    table.SetEditable(row, column, true);
    ASSERT_TRUE(table.EndEdit(row, column, text));
  }

  FakeHost host;
  FakeHostLocator locator;
};

// Both builders append to the same string, so the expected text also fixes how their lines follow
// each other. The third argument is the offset from the range's next number: 170 + 2 gives 172 for
// both rows.
TEST_F(ImportDlgPostingTest, ExampleRowsGiveTheFourLinesByteForByte) {
  Attach();
  host.accounts[3400].taxKey = 0;  // the example's purchase account has none
  std::string records;

  SetSingleRow("Kauf", "3400", "1210", "", "-1.234,56", "");
  ASSERT_TRUE(dlg->BuildBookingRecord(0, 2, records));
  SetSingleRow("Verkauf", "1210", "8400", "4970", "1.234,56", "-35,00");
  ASSERT_TRUE(dlg->BuildSaleRecord(0, 2, records));

  // The purchase's amount loses its sign and its thousands dot. The sale's first line carries
  // gross plus fee, 1.234,56 - 35,00 = 1.199,56, and its two split lines bring the gross and the
  // fee back on their own accounts.
  EXPECT_EQ(records,
            "05.03.2012;14.03.2012;\"RE\";172;\"Bestellung 4711\";1234,56;3400;1210;0;\"\";\"\";"
            "\"EUR\"\n"
            "05.03.2012;14.03.2012;\"RE\";172;\"Bestellung 4711\";1.199,56;1210;0;0;\"\";\"\";"
            "\"EUR\"\n"
            ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"\n");
  EXPECT_TRUE(screen.messages.empty());
}

// The texts are written to the file after the window is attached, and the next record has them
// without a reload. A text with a quotation mark gets through the settings file and is refused by
// the builder, which names row index 0 as "Zeile 1".
TEST_F(ImportDlgPostingTest, SplitTextsComeFromTheSettingsFileAtBuildTime) {
  Attach();
  ASSERT_TRUE(WriteIniString(dlg->Settings().Path(), settings::kUserSection,
                             settings::kSplitRevenueText, "Umsatz 19%"));
  SetSingleRow("Verkauf", "1210", "8400", "4970", "10,00", "-0,59");
  std::string records;
  ASSERT_TRUE(dlg->BuildSaleRecord(0, 0, records));
  EXPECT_NE(records.find(";;\"\";;\"Umsatz 19%\";10,00;;8400;3;"), std::string::npos) << records;

  ASSERT_TRUE(WriteIniString(dlg->Settings().Path(), settings::kUserSection,
                             settings::kSplitFeeText, "Geb\"uhr"));
  records.clear();
  EXPECT_FALSE(dlg->BuildSaleRecord(0, 0, records));
  ASSERT_EQ(screen.messages.size(), 1u);
  // rfind with position 0 can match at the start alone, which makes this a test for the prefix.
  EXPECT_EQ(screen.messages[0].text.rfind("Der Split-Buchungstext für die Gebühren in Zeile 1 ", 0),
            0u);
}

TEST_F(ImportDlgPostingTest, PostsALoadedStatementAndAdvancesTheRange) {
  Attach();
  LoadStatement(kStatement);
  Post();
  EXPECT_EQ(screen.Texts(), (Texts{kPosted}));
  EXPECT_EQ(host.batches, (Texts{kStatementBatch}));
  EXPECT_EQ(host.ranges[0], (std::pair<std::string, std::int32_t>{"RE", 173}));

  // The run changes nothing in the table: the same rows go again, with the next numbers, once
  // the question about rows booked already is answered "Ja".
  screen.messages.clear();
  screen.answers = {MsgAnswer::Yes};
  Post();
  // The question about rows booked already comes first, the success message second.
  ASSERT_EQ(screen.messages.size(), 2u);
  EXPECT_EQ(screen.messages[0].buttons, MsgButtons::YesNo);
  ASSERT_EQ(host.batches.size(), 2u);
  std::string next = kStatementBatch;
  // The searched text, "RE" in quotation marks with its semicolon and three digits, is 8
  // characters long. Each number moves on by the three rows of the first run: 170 becomes 173, 171
  // becomes 174 and 172 becomes 175.
  for (const char* number : {"170", "171", "172"}) {
    next.replace(next.find(std::string("\"RE\";") + number), 8,
                 "\"RE\";" + std::to_string(std::stoi(number) + 3));
  }
  EXPECT_EQ(host.batches[1], next);
  EXPECT_EQ(host.ranges[0].second, 176);
}

TEST_F(ImportDlgPostingTest, InactiveRowGetsNoNumber) {
  Attach();
  LoadStatement(kStatement);
  // The click on the box and the window's click handler are two steps, and the test has to perform
  // both for the window to learn of the change.
  dlg->ImportTable().ClickCheckbox(1, col::kActive);
  dlg->OnImportTableClick(1, col::kActive);
  Post();
  ASSERT_EQ(host.batches.size(), 1u);
  EXPECT_EQ(host.batches[0].find("Lampen"), std::string::npos);
  // The third row moves up to 171, so leaving out the second one makes no gap. Two numbers are
  // used and the range stands at 172.
  EXPECT_NE(host.batches[0].find("\"RE\";171;\"Website-Zahlung"), std::string::npos);
  EXPECT_EQ(host.ranges[0].second, 172);
}

TEST_F(ImportDlgPostingTest, RowFailingTheRowCheckStopsTheRun) {
  Attach();
  LoadStatement(kStatement);
  EditCell(1, col::kDebit, "");  // the purchase's debit account, cleared by the user
  Post();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Die 2. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese "
                   "Zeile"}));
  EXPECT_TRUE(host.batches.empty());
}

// A row whose record line the host would refuse stops the run at the row check, so nothing is
// sent; the row marked, its reason in the "Ok?" tool tip. Deactivated, the other rows post.
TEST_F(ImportDlgPostingTest, RowTheHostWouldRefuseStopsTheRunAtTheRowCheck) {
  struct Case {
    const char* name;
    std::string from, to;  // replaced in the example's second data row
    std::string reason;
  };
  // The literal with \x01 ends before "2012" because a hex escape swallows the hex digits that
  // follow it. The doubled quotation mark in the fourth case is the CSV form of a single one, so
  // the date cell really contains a quotation mark.
  const Case cases[] = {
      {"control character in the date", "06.03.2012", std::string("06.03.\x01") + "2012",
       "Datum ungültig"},
      {"semicolon in the date", "06.03.2012", "06.03.;2012", "Datum ungültig"},
      {"date without zeros", "06.03.2012", "6.3.2012", "Datum ungültig"},
      {"quotation mark in the date", "06.03.2012", "\"06.03.\"\"2012\"", "Datum ungültig"},
      {"no such day", "06.03.2012", "30.02.2012", "Datum ungültig"},
      {"name over the host's field limit", "Lampen GmbH", std::string(4000, 'L'),
       "Buchungstext zu lang"},
      {"stray quotation mark", "Lampen GmbH", "Lampen \"GmbH",
       "Anführungszeichen in der Zeile der Importdatei"},
  };
  Attach();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning into the existing object keeps the address that the locator holds. It also sets
    // the posted rows back; without that, the rows posted by the previous case would bring up the
    // question about repeated bookings.
    host = FakeHost();  // the books as new: no row posted yet
    std::string statement = kStatement;
    statement.replace(statement.find(c.from), c.from.size(), c.to);
    LoadStatement(statement);
    EXPECT_EQ(dlg->ImportTable().GetItemText(1, col::kOk), "?");
    EXPECT_EQ(dlg->ImportTable().GetItemToolTipText(1, col::kOk), c.reason);
    Post();
    EXPECT_EQ(screen.Texts(),
              (Texts{"Die 2. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese "
                     "Zeile"}));
    // The fake host notes refused hand-overs in postings as well, so an empty list shows that
    // nothing was handed over, which an empty batches list would not.
    EXPECT_TRUE(host.postings.empty());

    screen.messages.clear();
    dlg->ImportTable().ClickCheckbox(1, col::kActive);
    dlg->OnImportTableClick(1, col::kActive);
    Post();
    EXPECT_EQ(screen.Texts(), (Texts{kPosted}));
    ASSERT_EQ(host.batches.size(), 1u);
    EXPECT_EQ(host.batches[0].find("06.03."), std::string::npos);
  }
}

TEST_F(ImportDlgPostingTest, QuoteFromTheBuyersNameStopsTheRunUntilTheTextIsEdited) {
  Attach();
  std::string statement = kStatement;
  // Correctly doubled quotation marks pass the CSV reader and the row check, unlike the stray one
  // above. The refusal therefore comes later, when the record for the row is built.
  statement.replace(statement.find("Max Muster"), 10, "\"Max \"\"Maxi\"\" Muster\"");
  LoadStatement(statement);
  ASSERT_EQ(dlg->ImportTable().GetItemText(2, col::kText),
            "Website-Zahlung erhalten Max \"Maxi\" Muster T3 ");
  Post();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Der Buchungstext in Zeile 3 enthält ein Anführungszeichen (\") und kann "
                   "nicht an das Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie "
                   "den Buchungstext in der Tabelle."}));
  EXPECT_TRUE(host.batches.empty());
  EXPECT_EQ(host.ranges[0].second, 170);

  screen.messages.clear();
  EditCell(2, col::kText, "Website-Zahlung erhalten Max Muster T3 ");
  Post();
  EXPECT_EQ(screen.Texts(), (Texts{kPosted}));
  EXPECT_EQ(host.batches, (Texts{kStatementBatch}));
}

TEST_F(ImportDlgPostingTest, HostRefusalKeepsTheRange) {
  Attach();
  LoadStatement(kStatement);
  host.batchResult = 7;
  Post();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Buchungseinstellung gescheitert.\nFehlernummer 7\n\n(Fehlertext 7)"}));
  // The attempt is on record with its first number, row count, codes and amounts in cents, but the
  // batch was not taken and the range still stands at 170.
  EXPECT_EQ(
      host.postings,
      (std::vector<FakeHost::Posting>{{"RE", 170, 3, {"T1", "T2", "T3"}, {10000, -101250, 4000}}}));
  EXPECT_TRUE(host.batches.empty());
  EXPECT_EQ(host.ranges[0].second, 170);
}

// The statement's "Währung" column: a row in another currency stops the run before anything
// is sent; euro rows, empty values and a statement without the column post as before.
TEST_F(ImportDlgPostingTest, RowInAnotherCurrencyStopsTheRun) {
  struct Case {
    const char* name;
    std::string header;                 // "" keeps the statement without the column
    std::vector<std::string> currency;  // per data row
    std::string message;
  };
  const Case cases[] = {
      {"dollars in the sale",
       "Währung",
       {"EUR", "EUR", "USD"},
       "Die 3. Zeile lautet auf die Währung 'USD'. Es können nur Buchungen in EUR eingestellt "
       "werden. Bitte deaktivieren Sie diese Zeile und buchen Sie sie von Hand."},
      {"column name in other letter case",
       "währung",
       {"CHF", "EUR", "EUR"},
       "Die 1. Zeile lautet auf die Währung 'CHF'. Es können nur Buchungen in EUR eingestellt "
       "werden. Bitte deaktivieren Sie diese Zeile und buchen Sie sie von Hand."},
      {"euros and empty values", "Währung", {"EUR", "", "EUR"}, kPosted},
      {"no currency column", "", {}, kPosted},
  };
  Attach();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string statement = kStatement;
    if (!c.header.empty()) {
      // The comma and the word Transaktionscode make 17 characters. The new field name goes right
      // behind them.
      statement.replace(statement.find(",Transaktionscode"), 17, ",Transaktionscode," + c.header);
      std::size_t at = statement.find("\r\n") + 2;  // after the field names
      for (const std::string& value : c.currency) {
        // From the start of a data row this looks for the transaction code, then for the end of
        // that line, and appends the value there.
        at = statement.find("\r\n", statement.find(",T", at));
        statement.insert(at, "," + value);
        // Steps over the inserted comma, the value and the two characters of the line end, to the
        // start of the next row. For "EUR" that is 3 + 3 = 6 characters.
        at += value.size() + 3;
      }
    }
    host.postedRows.clear();  // each case posts the statement as new
    LoadStatement(statement);
    host.batches.clear();
    // An earlier case that posted has moved the range to 173; the expected batch begins at 170.
    host.ranges[0].second = 170;
    Post();
    EXPECT_EQ(screen.Texts(), (Texts{c.message}));
    if (c.message == kPosted) {
      EXPECT_EQ(host.batches, (Texts{kStatementBatch}));
    } else {
      EXPECT_TRUE(host.batches.empty());
      // The call log was emptied by LoadStatement, so this count covers this run alone and tells
      // "not sent" from "sent and refused".
      EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "PostBatch"), 0);
    }
  }
}

// The error leaves the run as an exception and the handler turns it into a message with the host's
// own text. The wait cursor must be gone by then.
TEST_F(ImportDlgPostingTest, HostFailureEndsTheHandlerWithTheStopIcon) {
  Attach();
  LoadStatement(kStatement);
  host.failNext = "Der Host antwortet nicht.";
  Post();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text, "Der Host antwortet nicht.");
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Stop);
  EXPECT_EQ(screen.waitCursorDepth, 0);
  EXPECT_TRUE(host.batches.empty());
}

TEST_F(ImportDlgPostingTest, UnattachedWindowRefusesTheRun) {
  locator.installed = false;
  ASSERT_EQ(dlg->OnInitDialog(locator), CImportDlg::InitResult::Unattached);
  // Drops whatever the failed attach has shown, so that the refusal of the run is the one message
  // left.
  screen.messages.clear();
  SetSingleRow("Kauf", "3400", "1210", "", "-1,00", "");
  Post();
  EXPECT_EQ(screen.Texts(), (Texts{"Keine Verbindung zum Buchhaltungsprogramm. Buchungen "
                                   "können nicht eingestellt werden."}));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(screen.waitCursorShown, 0);
}

}  // namespace
