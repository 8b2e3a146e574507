// The posting run end to end: the main window's logic attached over a private D-Bus session bus
// to a real `quorva serve` on demo books, and the stored batch read back with `quorva show`.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AttachedWindowE2e.h"
#include "app/ImportDlg.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/ChildProcess.h"
#include "support/FakeHost.h"
#include "support/LoadedWindow.h"
#include "support/PostingExample.h"
#include "support/PrivateBus.h"
#include "support/RacingLocator.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"
#include "text/Fields.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";
// The question before the example statement's three rows are booked a second time.
constexpr const char* kRepostQuestion =
    "Die 1. Zeile wurde bereits gebucht (Belegkreis RE, Belegnummer 170, Transaktionscode T1), "
    "ebenso 2 weitere aktive Zeilen.\n\nSollen bereits gebuchte Zeilen erneut gebucht werden?";

const std::string& kStatement = kExampleStatement;

Lines StatementBatch(int firstNumber) {
  return ExampleBatchLines(firstNumber);
}

class PostingE2eTest : public AttachedWindowE2e {
 protected:
  void SetUp() override {
    Attach("2012", "14.03.2012", "posting-e2e");
    screen.messages.clear();
  }

  Lines Batch() const { return Show("batch"); }
  void Load(const std::string& bytes) {
    ChooseStatement(bytes);
    screen.messages.clear();
  }
  void Post() { dlg->OnCommand(control::kPostBookings); }
  void EditCell(int row, int column, const std::string& text) {
    dlg->ImportTable().SetEditable(row, column, true);
    ASSERT_TRUE(dlg->ImportTable().EndEdit(row, column, text));
  }
};

TEST_F(PostingE2eTest, PostsAndRepostsWithTheNextNumbers) {
  Load(kStatement);
  Post();
  EXPECT_EQ(screen.Texts(), (Lines{kPosted}));
  EXPECT_EQ(Batch(), StatementBatch(170));
  EXPECT_EQ(NextNumber("RE"), 173);

  // The same rows again: only after "Ja" to the question.
  screen.messages.clear();
  screen.answers = {MsgAnswer::Yes};
  Post();
  EXPECT_EQ(screen.Texts(), (Lines{kRepostQuestion, kPosted}));
  Lines both = StatementBatch(170);
  for (const std::string& line : StatementBatch(173)) both.push_back(line);
  EXPECT_EQ(Batch(), both);
  EXPECT_EQ(NextNumber("RE"), 176);
  EXPECT_EQ(NextNumber("PP"), 1);
}

// The generated statement's records, stored by the host exactly as the module builds them
// against an in-process host with the same books.
TEST_F(PostingE2eTest, GeneratedStatementArrivesLineForLine) {
  StatementOptions options;
  options.rows = 400;
  options.seed = 11;
  const std::string statement = GenerateStatement(options);
  Load(statement);
  ReplaceQuotesInBookingTexts();
  Post();
  ASSERT_EQ(screen.Texts(), (Lines{kPosted}));

  // The same statement through a window on the in-process host with the demo books' keys.
  FakeHost twinHost;
  twinHost.accounts[8300].taxKey = 2;
  FakeHostLocator twinLocator;
  twinLocator.host = &twinHost;
  LoadedWindow twin;
  twin.dlg->SetTodayForRecords("14.03.2012");
  ASSERT_EQ(twin.dlg->OnInitDialog(twinLocator), CImportDlg::InitResult::Attached);
  ASSERT_TRUE(twin.fields.SelectRangeIgnoreCase("RE"));
  twin.ChooseStatement(statement);
  twin.ReplaceQuotesInBookingTexts();
  twin.dlg->OnCommand(control::kPostBookings);
  ASSERT_EQ(twinHost.batches.size(), 1u);

  const Lines stored = Batch();
  EXPECT_EQ(stored, SplitShownLines(twinHost.batches[0]));

  // Every case of the mix is there, and the head lines carry consecutive numbers.
  int heads = 0, splits = 0;
  for (const std::string& line : stored) {
    CMyStringArray parts = SplitFields(line, ';');
    ASSERT_EQ(parts.size(), 12u) << line;
    if (parts[0].empty()) {
      ++splits;
      continue;
    }
    EXPECT_EQ(parts[3], std::to_string(170 + heads)) << line;
    ++heads;
  }
  EXPECT_GT(splits, 0);
  EXPECT_GT(heads, splits / 2);  // transfers and purchases beside the sales
  EXPECT_EQ(NextNumber("RE"), 170 + heads);
}

TEST_F(PostingE2eTest, StoppedRunLeavesTheBooksUnchanged) {
  struct Case {
    const char* name;
    std::string statement;
    int row, column;
    std::string edit;  // "" leaves the table as loaded
    std::string message;
  };
  std::string lastYear = kStatement;
  lastYear.replace(lastYear.find("06.03.2012"), 10, "06.03.2011");
  const Case cases[] = {
      {"year", lastYear, 0, 0, "",
       "Buchungsjahr im Buchhaltungsprogramm '2012' stimmt nicht mit dem Jahr der Buchung "
       "'2011' in der 2. Zeile  überein!"},
      {"unknown account", kStatement, 1, col::kDebit, "3401",
       "Das Konto '3401' in der 2. Zeile existiert nicht!"},
      {"quote", kStatement, 2, col::kText, "Max \"Maxi\" Muster",
       "Der Buchungstext in Zeile 3 enthält ein Anführungszeichen (\") und kann nicht an das "
       "Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie den Buchungstext in der "
       "Tabelle."},
      {"line feed", kStatement, 0, col::kText, "Einzahlung\nzweite Zeile",
       "Der Buchungstext in Zeile 1 enthält ein Steuerzeichen (zum Beispiel einen "
       "Zeilenumbruch oder Tabulator) und kann nicht an das Buchhaltungsprogramm übergeben "
       "werden. Bitte korrigieren Sie den Buchungstext in der Tabelle."},
  };
  Load(kStatement);
  Post();  // something in the batch already, which must stay as it is
  const Lines before = Batch();
  ASSERT_EQ(before, StatementBatch(170));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of their own, not the ones just booked (which the window would leave out).
    std::string statement = c.statement;
    for (const char* code : {",T1\r", ",T2\r", ",T3\r"})
      statement.replace(statement.find(code), 3, std::string(",N") + code[2]);
    Load(statement);
    if (!c.edit.empty()) EditCell(c.row, c.column, c.edit);
    Post();
    EXPECT_EQ(screen.Texts(), (Lines{c.message}));
    EXPECT_EQ(Batch(), before);
    EXPECT_EQ(NextNumber("RE"), 173);
  }
}

// Two windows on the same books: the second one's posting lands after the first has built its
// records from the range's number and before it hands them over. The first is refused whole,
// so no document number is given twice, and posts with the next numbers when started again.
TEST_F(PostingE2eTest, PostingThatLandsFirstMakesTheOtherStartAgain) {
  Load(kStatement);  // the fixture's window lands in between
  std::function<void()> beforeHandOver = [&] { Post(); };

  const QString firstConnection = connectionName_ + "-first";
  {
    DbusHostLocator firstBus(
        QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), firstConnection));
    RacingLocator racing(firstBus, beforeHandOver);
    LoadedWindow first;
    first.dlg->SetTodayForRecords("14.03.2012");
    ASSERT_EQ(first.dlg->OnInitDialog(racing), CImportDlg::InitResult::Attached);
    ASSERT_TRUE(first.fields.SelectRangeIgnoreCase("RE"));
    first.ChooseStatement(kStatement);
    first.screen.messages.clear();

    first.dlg->OnCommand(control::kPostBookings);
    EXPECT_EQ(screen.Texts(), (Lines{kPosted}));
    EXPECT_EQ(first.screen.Texts(),
              (Lines{"Buchungseinstellung gescheitert.\nFehlernummer 301\n\n(Der Belegkreis ist "
                     "inzwischen weitergezählt worden: Eine andere Buchungseinstellung ist "
                     "zuvorgekommen. Es wurde nichts eingestellt. Bitte starten Sie die "
                     "Buchungseinstellung erneut.)"}));
    EXPECT_EQ(Batch(), StatementBatch(170));
    EXPECT_EQ(NextNumber("RE"), 173);

    // Started again, the run finds the rows the other window has booked, and books them again
    // only after "Ja".
    beforeHandOver = nullptr;
    first.screen.messages.clear();
    first.screen.answers = {MsgAnswer::Yes};
    first.dlg->OnCommand(control::kPostBookings);
    EXPECT_EQ(first.screen.Texts(), (Lines{kRepostQuestion, kPosted}));
    Lines both = StatementBatch(170);
    for (const std::string& line : StatementBatch(173)) both.push_back(line);
    EXPECT_EQ(Batch(), both);
    EXPECT_EQ(NextNumber("RE"), 176);
  }
  QDBusConnection::disconnectFromBus(firstConnection);
}

// A day that does not exist would make the host refuse the whole batch; the row check refuses
// the row first, naming it, and nothing reaches the host. (The host's own refusals, with their
// number and text, are shown by the test of a range that moved.)
TEST_F(PostingE2eTest, ImpossibleDayIsRefusedBeforeTheHost) {
  std::string badDay = kStatement;
  badDay.replace(badDay.find("07.03.2012"), 10, "30.02.2012");
  Load(badDay);
  Post();
  EXPECT_EQ(
      screen.Texts(),
      (Lines{"Die 3. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese Zeile"}));
  EXPECT_TRUE(Batch().empty());
  EXPECT_EQ(NextNumber("RE"), 170);
}

// ---- safe re-import: rows already booked are recognised by their transaction code ----

// A statement of transfers in, one per code: "Einzahlungen" from the bank on the given day.
std::string Transfers(const std::vector<std::pair<std::string, std::string>>& dayAndCode) {
  std::string statement =
      "\xEF\xBB\xBF"
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\r\n";
  for (const auto& [day, code] : dayAndCode)
    statement +=
        day + ".03.2012,Bank,Einzahlungen,Abgeschlossen,\"25,00\",\"0,00\"," + code + "\r\n";
  return statement;
}

class ReimportE2eTest : public PostingE2eTest {
 protected:
  std::vector<int> InactiveRows() {
    std::vector<int> rows;
    for (int row = 0; row < dlg->ImportTable().GetItemCount(); ++row)
      if (!dlg->IsRowActive(row)) rows.push_back(row);
    return rows;
  }
  void TickAgain(int row) {
    dlg->ImportTable().ClickCheckbox(row, col::kActive);
    dlg->OnImportTableClick(row, col::kActive);
  }
  std::string ActiveTip(int row) {
    return dlg->ImportTable().GetItemToolTipText(row, col::kActive);
  }
};

TEST_F(ReimportE2eTest, PostedStatementLoadedAgainIsRecognisedAndNotPostedTwice) {
  Load(kStatement);
  Post();
  ASSERT_EQ(screen.Texts(), (Lines{kPosted}));
  const Lines posted = Batch();

  screen.messages.clear();
  ChooseStatement(kStatement);
  EXPECT_EQ(screen.Texts(),
            (Lines{"3 Zeilen des Kontoauszugs wurden bereits gebucht (der Transaktionscode ist dem "
                   "Buchhaltungsprogramm bekannt) und wurden deaktiviert.\nDer Tooltip der "
                   "Spalte \"Aktiv\" nennt Belegkreis und Belegnummer."}));
  EXPECT_EQ(InactiveRows(), (std::vector<int>{0, 1, 2}));
  for (int row = 0; row < 3; ++row) {
    const std::string tip = "Bereits gebucht: Belegkreis RE, Belegnummer " +
                            std::to_string(170 + row) + " (Transaktionscode T" +
                            std::to_string(row + 1) + ")";
    EXPECT_EQ(ActiveTip(row), tip);
    EXPECT_EQ(dlg->ImportTable().GetItemToolTipText(row, col::kText), tip);
  }
  EXPECT_EQ(fields.balanceAfter, fields.balanceBefore);

  // Posting now books nothing; ticked again, the rows are booked only after "Ja".
  screen.messages.clear();
  Post();
  EXPECT_EQ(Batch(), posted);
  for (int row = 0; row < 3; ++row) TickAgain(row);
  screen.messages.clear();
  screen.answers = {MsgAnswer::No};
  Post();
  EXPECT_EQ(screen.Texts(), (Lines{kRepostQuestion}));
  EXPECT_EQ(Batch(), posted);
  EXPECT_EQ(NextNumber("RE"), 173);

  screen.messages.clear();
  screen.answers = {MsgAnswer::Yes};
  Post();
  EXPECT_EQ(screen.Texts(), (Lines{kRepostQuestion, kPosted}));
  EXPECT_EQ(NextNumber("RE"), 176);
}

// Two statements that overlap by three rows: exactly those three are deactivated. A row alike in
// day, amount and name to a booked one but with a code of its own is a payment of its own and
// stays active. Once the first batch is removed in quorva, nothing is recognised any more.
TEST_F(ReimportE2eTest, OverlapByThreeRowsAndRemovalOfTheBatch) {
  const std::string first = Transfers({{"01", "A1"}, {"02", "A2"}, {"03", "A3"}, {"04", "A4"}});
  const std::string second =
      Transfers({{"02", "A2"}, {"03", "A3"}, {"04", "A4"}, {"04", "B5"}, {"05", "B6"}});
  Load(first);
  Post();
  ASSERT_EQ(screen.Texts(), (Lines{kPosted}));
  ASSERT_EQ(NextNumber("RE"), 174);

  screen.messages.clear();
  ChooseStatement(second);
  EXPECT_EQ(InactiveRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ActiveTip(2), "Bereits gebucht: Belegkreis RE, Belegnummer 173 (Transaktionscode A4)");
  EXPECT_EQ(ActiveTip(3), "");  // the same day, amount and name as A4, but B5
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text.rfind("3 Zeilen des Kontoauszugs", 0), 0u);

  screen.messages.clear();
  Post();  // no question: no active row is booked already
  EXPECT_EQ(screen.Texts(), (Lines{kPosted}));
  EXPECT_EQ(NextNumber("RE"), 176);
  EXPECT_EQ(Batch().size(), 6u);

  ProcessResult batches = RunProcess({QuorvaExecutable(), "show", "batches", books_});
  EXPECT_EQ(batches.out,
            "1\t4\t4\tRE\t170\t173\t01.03.2012\t04.03.2012\t4\n"
            "2\t2\t2\tRE\t174\t175\t04.03.2012\t05.03.2012\t2\n");
  ProcessResult removed = RunProcess({QuorvaExecutable(), "remove-batch", books_, "1"});
  ASSERT_EQ(removed.exitCode, 0) << removed.err;

  screen.messages.clear();
  ChooseStatement(first);
  EXPECT_TRUE(screen.Texts().empty());
  EXPECT_TRUE(InactiveRows().empty());
  ChooseStatement(second);  // B5 and B6 are still booked
  EXPECT_EQ(InactiveRows(), (std::vector<int>{3, 4}));
  EXPECT_EQ(NextNumber("RE"), 176);  // the range is not turned back
}

}  // namespace
