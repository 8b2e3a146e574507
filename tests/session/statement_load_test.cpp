// The load of a statement as window and command line both run it, without either: the file or an
// in-memory statement, the layout question on a scripted screen, the fill on the in-process host,
// and what the load's outcome tells its front end.
#include "session/StatementLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "config/Settings.h"
#include "host/ForwardingHost.h"
#include "import/CaseKind.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"
#include "session/InputValues.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

StatementTable InMemory(std::string_view text) {
  StatementTable table;
  EXPECT_TRUE(SplitStatementText(text, table));
  return table;
}

// The columns the default settings name, then a transfer in, a purchase, a sale and a row of no
// case.
constexpr std::string_view kLoadHeader = "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n";
constexpr std::string_view kLoadRows =
    "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
    "02.01.2012,Lampen,Zahlung,Abgeschlossen,\"-5,00\",,T1\n"
    "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2\n"
    "04.01.2012,Jemand,Zahlung,Offen,\"7,00\",,T3\n";

class StatementLoadTest : public ::testing::Test {
 protected:
  StatementLoadTest() {
    inputs.accounts = {"1210", "1360", "4970"};
    session.InsertTableColumns();
    host.accounts[1210].balanceCents = 1000;
    session.Attach(std::make_unique<ForwardingHost>(host));
  }

  StatementLoad StartLoad() {
    return StatementLoad(session, screen, screen.StartProgress(import_text::kLoadingStatement));
  }
  // The whole load of an in-memory statement.
  LoadOutcome Load(std::string_view text) {
    StatementLoad load = StartLoad();
    load.Take(InMemory(text));
    return load.End();
  }
  // The whole load of the file at path.
  LoadOutcome LoadFile(const fs::path& path) {
    StatementLoad load = StartLoad();
    EXPECT_EQ(load.Read(path.string()), StatementReadResult::Read);
    return load.End();
  }
  void SetSetting(std::string_view key, std::string_view value) {
    ASSERT_TRUE(WriteIniString(session.Settings().Path(), settings::kUserSection, key, value));
  }
  // The case the fill gave a row.
  CaseKind FilledCase(int row) const {
    return CaseKindOf(session.Table().GetItemText(row, col::kCase));
  }
  int Questions() const {
    int count = 0;
    for (const auto& message : screen.messages) count += message.buttons == MsgButtons::YesNo;
    return count;
  }

  TempFolder folder;
  InputValues inputs;
  FakeHost host;
  ScriptedScreen screen;
  ImportSession session{inputs, SessionFiles::In(folder.Path())};
};

TEST_F(StatementLoadTest, AWholeLoadFillsEveryRowAndTellsTheBalances) {
  const LoadOutcome outcome = Load(std::string(kLoadHeader) + std::string(kLoadRows));
  EXPECT_EQ(session.Table().GetItemCount(), 4);
  EXPECT_FALSE(outcome.empty);
  EXPECT_EQ(outcome.missingColumn, std::nullopt);
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
  EXPECT_FALSE(outcome.filled.cancelled);
  EXPECT_FALSE(outcome.filled.hostFailure);
  EXPECT_EQ(outcome.filled.balanceBefore, 1000);
  // Only the transfer passes: the purchase and the sale lack the account no rule gives them.
  EXPECT_EQ(outcome.filled.balanceAfter, 1000 + 5000);
  EXPECT_TRUE(screen.messages.empty());
}

// The columns every row is read from: the first the statement's first line lacks, in the order
// date, gross, fee, as the settings name them.
TEST_F(StatementLoadTest, TheFirstColumnEveryRowNeedsThatTheStatementLacksIsTold) {
  struct Case {
    const char* header;
    std::optional<std::string> missing;
  };
  const Case cases[] = {
      {"Datum,Art,Status,Brutto,Gebühr\n", std::nullopt},
      {"Tag,Art,Status,Brutto,Gebühr\n", "Datum"},
      {"Datum,Art,Status,Betrag,Gebühr\n", "Brutto"},
      {"Datum,Art,Status,Brutto,Entgelt\n", "Gebühr"},
      {"Datum,Art,Status\n", "Brutto"},
      // A capital umlaut is another letter: only A to Z fold.
      {"Datum,Art,Status,Brutto,GEBÜHR\n", "Gebühr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // With data rows and with the first line alone.
    for (const std::string rows :
         {"01.01.2012,Einzahlungen,Abgeschlossen,\"5,00\",\"0,00\"\n", ""}) {
      const LoadOutcome outcome = Load(c.header + rows);
      EXPECT_FALSE(outcome.empty);
      EXPECT_EQ(outcome.missingColumn, c.missing);
    }
  }
  // The settings name the columns.
  SetSetting(settings::kFeeColumn, "Entgelt");
  EXPECT_EQ(Load("Datum,Art,Status,Brutto,Entgelt\n").missingColumn, std::nullopt);
  EXPECT_EQ(Load("Datum,Art,Status,Brutto,Gebühr\n").missingColumn, "Entgelt");
}

// A known layout supplies its own columns where the settings hold a preset's: the monthly
// statement's fee column is "Entgelt", which the first-start settings do not name.
TEST_F(StatementLoadTest, AKnownLayoutSuppliesItsColumns) {
  const LoadOutcome outcome =
      LoadFile(fs::path(BRISOLUX_TEST_DATA) / "paypal-monatsauszug-2025-01.csv");
  EXPECT_EQ(outcome.missingColumn, std::nullopt);
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
  EXPECT_EQ(Questions(), 0);
  EXPECT_EQ(session.MakeContext().DetectCase(0), CaseKind::TransferIn);
}

TEST_F(StatementLoadTest, AnEmptyFileIsToldAndHasNothingToCheck) {
  const fs::path empty = folder / "leer.csv";
  ASSERT_TRUE(WriteBytes(empty, ""));
  const LoadOutcome outcome = LoadFile(empty);
  EXPECT_TRUE(outcome.empty);
  EXPECT_EQ(outcome.missingColumn, std::nullopt);
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
  // As for any statement without rows: one blank row, the balance after the one before.
  EXPECT_EQ(session.Table().GetItemCount(), 1);
  EXPECT_EQ(outcome.filled.balanceAfter, 1000);
}

// The columns the case patterns name that the statement lacks: each once, and only when there is
// a row to classify.
TEST_F(StatementLoadTest, PatternColumnsTheStatementLacksAreToldOnce) {
  const std::string header = "Datum,Name,Art,Brutto,Gebühr\n";
  LoadOutcome outcome = Load(header + "01.01.2012,Bank,Einzahlungen,\"50,00\",\n");
  EXPECT_EQ(outcome.missingPatternColumns, std::vector<std::string>{"Status"});
  EXPECT_EQ(outcome.missingColumn, std::nullopt);
  ShowMissingPatternColumns(outcome, screen);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text, import_text::PatternColumnsMissing({"Status"}));
  EXPECT_EQ(screen.messages[0].buttons, MsgButtons::Ok);

  screen.messages.clear();
  outcome = Load(header);
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
  ShowMissingPatternColumns(outcome, screen);
  EXPECT_TRUE(screen.messages.empty());
}

// The layout's question comes after the reading and before the fill: "Ja" writes the layout's
// settings, which the fill then reads; "Nein" leaves the file and fills with the user's own.
TEST_F(StatementLoadTest, TheLayoutQuestionComesBeforeTheFill) {
  const fs::path monthly = fs::path(BRISOLUX_TEST_DATA) / "paypal-monatsauszug-2025-01.csv";
  // The user's own sale pattern names the old layout's type column.
  SetSetting(settings::kCaseSale, "Status|Abgeschlossen|Art|Website");
  const std::string before = ReadBytes(session.Settings().Path());

  screen.answers = {MsgAnswer::No};
  LoadOutcome outcome = LoadFile(monthly);
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(ReadBytes(session.Settings().Path()), before);
  EXPECT_EQ(outcome.missingPatternColumns, (std::vector<std::string>{"Art", "Status"}));
  EXPECT_NE(FilledCase(2), CaseKind::Sale);

  screen.answers = {MsgAnswer::Yes};
  outcome = LoadFile(monthly);
  EXPECT_EQ(Questions(), 2);
  EXPECT_EQ(session.Settings().ReadUserSettings().feeColumn, "Entgelt");
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
  EXPECT_EQ(FilledCase(2), CaseKind::Sale);

  // Every column there now: no question.
  outcome = LoadFile(monthly);
  EXPECT_EQ(Questions(), 2);
}

// The window paints the first rows before the rest are filled; the rest end the load as a whole
// load would.
TEST_F(StatementLoadTest, FirstRowsThenTheRestEndAsAWholeLoad) {
  const std::string text = std::string(kLoadHeader) + std::string(kLoadRows);
  StatementLoad load = StartLoad();
  load.Take(InMemory(text));
  EXPECT_TRUE(load.FillFirst(2));
  EXPECT_EQ(session.Table().GetItemCount(), 2);
  const LoadOutcome inParts = load.End();
  EXPECT_EQ(session.Table().GetItemCount(), 4);

  const LoadOutcome whole = Load(text);
  EXPECT_EQ(inParts.filled.balanceAfter, whole.filled.balanceAfter);
  EXPECT_EQ(inParts.filled.postedRows, whole.filled.postedRows);

  // Filling every row first leaves none for the end.
  StatementLoad all = StartLoad();
  all.Take(InMemory(text));
  EXPECT_FALSE(all.FillFirst(ImportSession::kAllRows));
  EXPECT_EQ(all.End().filled.balanceAfter, whole.filled.balanceAfter);
}

TEST_F(StatementLoadTest, ACancelledLoadDropsTheStatementAndChecksNothing) {
  screen.cancelAtStep = 1;
  StatementLoad load = StartLoad();
  load.Take(InMemory(std::string(kLoadHeader) + std::string(kLoadRows)));
  EXPECT_FALSE(load.FillFirst(2));
  const LoadOutcome outcome = load.End();
  EXPECT_TRUE(outcome.filled.cancelled);
  EXPECT_TRUE(session.Statement().empty());
  EXPECT_EQ(outcome.missingColumn, std::nullopt);
  EXPECT_TRUE(outcome.missingPatternColumns.empty());
}

// A host that cannot say which rows it has booked leaves the failure to the front end, which
// shows the rest first; the rows are filled all the same.
TEST_F(StatementLoadTest, TheHostsFailureIsHandedOnWithTheRest) {
  host.failNext = "Die Bücher sind gesperrt.";
  const LoadOutcome outcome = Load(
      "Datum,Name,Art,Brutto,Gebühr,Transaktionscode\n"
      "01.01.2012,Bank,Einzahlungen,\"50,00\",,T0\n");
  ASSERT_TRUE(outcome.filled.hostFailure);
  EXPECT_THROW(std::rethrow_exception(outcome.filled.hostFailure), HostError);
  EXPECT_EQ(session.Table().GetItemCount(), 1);
  EXPECT_EQ(outcome.filled.postedRows, 0);
  EXPECT_EQ(outcome.missingPatternColumns, std::vector<std::string>{"Status"});
}

}  // namespace
