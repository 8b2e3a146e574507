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

#include "app/ImportDlg.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/ChildProcess.h"
#include "support/FakeHost.h"
#include "support/ForwardingHost.h"
#include "support/LoadedWindow.h"
#include "support/PostingExample.h"
#include "support/PrivateBus.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"
#include "text/Fields.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";

const std::string& kStatement = kExampleStatement;

Lines StatementBatch(int firstNumber) {
  return ExampleBatchLines(firstNumber);
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A locator whose hosts run `beforeHandOver` at the start of each PostBatch call: the moment
// between a run's build and its hand-over, where another window's posting can land.
class RacingLocator : public HostLocator {
 public:
  RacingLocator(HostLocator& inner, std::function<void()>& beforeHandOver)
      : inner_(inner), beforeHandOver_(beforeHandOver) {}
  bool IsInstalled() override { return inner_.IsInstalled(); }
  bool IsRunning() override { return inner_.IsRunning(); }
  std::unique_ptr<Host> Attach() override {
    return std::make_unique<RacingHost>(inner_.Attach(), beforeHandOver_);
  }

 private:
  class RacingHost : public ForwardingHost {
   public:
    RacingHost(std::unique_ptr<Host> inner, std::function<void()>& before)
        : ForwardingHost(std::move(inner)), before_(before) {}
    std::int16_t PostBatch(const std::string& records, const std::string& range, std::int32_t first,
                           std::int32_t count, const std::vector<std::string>& codes) override {
      if (before_) before_();
      return ForwardingHost::PostBatch(records, range, first, count, codes);
    }

   private:
    std::function<void()>& before_;
  };

  HostLocator& inner_;
  std::function<void()>& beforeHandOver_;
};

class PostingE2eTest : public ::testing::Test, public LoadedWindow {
 protected:
  // The debtor test of this program shows widgets: one application object serves both.
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    ProcessResult init =
        RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
    static int connections = 0;
    connectionName_ = QString("posting-e2e-%1").arg(++connections);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), connectionName_);
    ASSERT_TRUE(connection.isConnected());
    locator_.emplace(connection);

    dlg->SetTodayForRecords("14.03.2012");
    ASSERT_EQ(dlg->OnInitDialog(*locator_), CImportDlg::InitResult::Attached);
    ASSERT_TRUE(fields.SelectRangeIgnoreCase("RE"));
    screen.messages.clear();
  }

  void TearDown() override {
    dlg.reset();
    locator_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
  }

  Lines Show(const std::string& what) const {
    ProcessResult shown = RunProcess({QuorvaExecutable(), "show", what, books_});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return SplitLines(shown.out);
  }
  Lines Batch() const { return Show("batch"); }
  int NextNumber(const std::string& range) const {
    for (const std::string& line : Show("ranges")) {
      CMyStringArray parts = SplitFields(line, '\t');
      if (parts.size() == 2 && parts[0] == range) return std::stoi(parts[1]);
    }
    return -1;
  }
  void Load(const std::string& bytes) {
    ChooseStatement(bytes);
    screen.messages.clear();
  }
  void Post() { dlg->OnCommand(control::kPostBookings); }
  void EditCell(int row, int column, const std::string& text) {
    dlg->ImportTable().SetEditable(row, column, true);
    ASSERT_TRUE(dlg->ImportTable().EndEdit(row, column, text));
  }

  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;
  QString connectionName_;
  std::optional<DbusHostLocator> locator_;
};

TEST_F(PostingE2eTest, PostsAndRepostsWithTheNextNumbers) {
  Load(kStatement);
  Post();
  EXPECT_EQ(screen.Texts(), (Lines{kPosted}));
  EXPECT_EQ(Batch(), StatementBatch(170));
  EXPECT_EQ(NextNumber("RE"), 173);

  Post();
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
  EXPECT_EQ(stored, SplitLines(twinHost.batches[0]));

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
    Load(c.statement);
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

    beforeHandOver = nullptr;
    first.screen.messages.clear();
    first.dlg->OnCommand(control::kPostBookings);
    EXPECT_EQ(first.screen.Texts(), (Lines{kPosted}));
    Lines both = StatementBatch(170);
    for (const std::string& line : StatementBatch(173)) both.push_back(line);
    EXPECT_EQ(Batch(), both);
    EXPECT_EQ(NextNumber("RE"), 176);
  }
  QDBusConnection::disconnectFromBus(firstConnection);
}

TEST_F(PostingE2eTest, HostRefusalKeepsTheRange) {
  // The module checks only the year of a date; the host refuses a day that does not exist.
  std::string badDay = kStatement;
  badDay.replace(badDay.find("07.03.2012"), 10, "30.02.2012");
  Load(badDay);
  Post();
  ASSERT_EQ(screen.messages.size(), 1u);
  const std::string& message = screen.messages[0].text;
  const std::string prefix = "Buchungseinstellung gescheitert.\nFehlernummer ";
  ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
  const std::size_t textStart = message.find("\n\n(");
  ASSERT_NE(textStart, std::string::npos) << message;
  EXPECT_GT(std::stoi(message.substr(prefix.size())), 0) << message;
  EXPECT_GT(message.size(), textStart + 4) << "the host's text is missing: " << message;
  EXPECT_EQ(message.back(), ')');
  EXPECT_TRUE(Batch().empty());
  EXPECT_EQ(NextNumber("RE"), 170);
}

}  // namespace
