// Two windows posting into one host at the same time, under load: each window's logic on a
// connection of its own to a private D-Bus session bus with a real `quorva serve`, each posting
// in a loop from a thread of its own. Whatever the interleaving, the books never give a document
// number twice, and the range advances by exactly the rows that were posted.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QString>
#include <deque>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ImportDlg.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/ChildProcess.h"
#include "support/DemoHost.h"
#include "support/LoadedWindow.h"
#include "support/StatementGenerator.h"

namespace {

constexpr const char* kPostedText = "Kontoauszug wurde erfolgreich importiert.";
constexpr const char* kRangeMoved =
    "Buchungseinstellung gescheitert.\nFehlernummer 301\n\n(Der Belegkreis ist inzwischen "
    "weitergezählt worden: Eine andere Buchungseinstellung ist zuvorgekommen. Es wurde nichts "
    "eingestellt. Bitte starten Sie die Buchungseinstellung erneut.)";

// Enough runs per window that the two overlap many times over.
constexpr int kRunsPerWindow = 60;

// One window with its own connection, and what its runs ended with.
struct PostingWindow {
  QString connectionName;
  std::optional<DbusHostLocator> locator;
  LoadedWindow window;
  int posted = 0, refused = 0;
  std::vector<std::string> otherEnds;  // the first message of every other ending

  void PostRuns(int runs) {
    for (int run = 0; run < runs; ++run) {
      window.screen.messages.clear();
      // Rows an earlier run has booked make a run ask once whether to book them again: "Ja".
      window.screen.answers.assign({MsgAnswer::Yes});
      window.dlg->OnCommand(control::kPostBookings);
      auto& messages = window.screen.messages;
      std::erase_if(messages, [](const auto& m) { return m.buttons == MsgButtons::YesNo; });
      const std::vector<std::string> texts = window.screen.Texts();
      if (texts == std::vector<std::string>{kPostedText}) {
        ++posted;
      } else if (texts == std::vector<std::string>{kRangeMoved}) {
        ++refused;
      } else {
        otherEnds.push_back(texts.empty() ? "no message" : texts[0]);
      }
    }
  }
};

// One number per query line of sqlite3's output.
std::vector<long> QueryNumbers(const std::string& books, const std::string& sql) {
  const ProcessResult result = RunProcess({"/usr/bin/sqlite3", "-separator", " ", books, sql});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<long> numbers;
  std::istringstream out(result.out);
  for (long number = 0; out >> number;) numbers.push_back(number);
  return numbers;
}

class ConcurrentPostingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void TearDown() override {
    for (PostingWindow& posting : windows_) {
      posting.window.dlg.reset();
      posting.locator.reset();
      QDBusConnection::disconnectFromBus(posting.connectionName);
    }
  }

  // A window attached over a connection of its own, with the statement loaded and range "RE".
  PostingWindow& OpenWindow(const std::string& statement) {
    static int connections = 0;
    PostingWindow& posting = windows_.emplace_back();
    posting.connectionName = QString("concurrent-posting-%1").arg(++connections);
    QDBusConnection connection = QDBusConnection::connectToBus(
        QString::fromStdString(demo_.bus.Address()), posting.connectionName);
    EXPECT_TRUE(connection.isConnected());
    posting.locator.emplace(connection);
    CImportDlg& dlg = *posting.window.dlg;
    dlg.SetTodayForRecords("14.03.2012");
    EXPECT_EQ(dlg.OnInitDialog(*posting.locator), CImportDlg::InitResult::Attached);
    EXPECT_TRUE(posting.window.fields.SelectRangeIgnoreCase("RE"));
    posting.window.ChooseStatement(statement);
    // The statement's currency conversions, left out by the default settings, move PayPal's
    // balance: the fill counts them in its one message, and says nothing else.
    const std::vector<std::string> texts = posting.window.screen.Texts();
    EXPECT_LE(texts.size(), 1u);
    for (const std::string& text : texts) {
      EXPECT_NE(text.find("anders gebucht, als sie das Paypal-Guthaben"), std::string::npos)
          << text;
    }
    return posting;
  }

  DemoHost demo_;
  std::deque<PostingWindow> windows_;  // stable addresses for the threads
};

TEST_F(ConcurrentPostingTest, TwoWindowsInALoopNeverGiveANumberTwice) {
  StatementOptions options;
  options.rows = 200;
  options.seed = 7;
  options.quotesInNames = false;
  const std::string statement = GenerateStatement(options);
  PostingWindow& first = OpenWindow(statement);
  PostingWindow& second = OpenWindow(statement);
  ASSERT_FALSE(HasFailure());

  // One run alone gives the rows that every accepted run of this statement posts.
  first.PostRuns(1);
  ASSERT_EQ(first.posted, 1) << (first.otherEnds.empty() ? "" : first.otherEnds[0]);
  const long rowsPerRun =
      QueryNumbers(demo_.books, "SELECT next_number FROM ranges WHERE name = 'RE'").at(0) - 170;
  ASSERT_GT(rowsPerRun, 100);

  std::thread firstThread([&] { first.PostRuns(kRunsPerWindow); });
  std::thread secondThread([&] { second.PostRuns(kRunsPerWindow); });
  firstThread.join();
  secondThread.join();

  for (const PostingWindow* posting : {&first, &second}) {
    EXPECT_TRUE(posting->otherEnds.empty())
        << posting->otherEnds.size() << " runs ended otherwise, first: " << posting->otherEnds[0];
  }
  const int accepted = first.posted + second.posted;  // with the run alone
  const int refused = first.refused + second.refused;
  std::cout << "[ load ] " << 2 * kRunsPerWindow << " runs of " << rowsPerRun << " rows: accepted "
            << accepted - 1 << ", refused as range moved " << refused << "\n";
  EXPECT_EQ(accepted - 1 + refused, 2 * kRunsPerWindow);
  // Both outcomes happened, or the two windows never raced and the test saw nothing.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 1);

  // The books: no number given twice, the head lines numbered 170 on without a gap, and the
  // range advanced by exactly the rows of the accepted runs.
  const std::vector<long> books = QueryNumbers(
      demo_.books,
      "SELECT COUNT(*) FROM (SELECT 1 FROM batch WHERE split = 0 "
      "  GROUP BY range, document_number HAVING COUNT(*) > 1);"
      "SELECT COUNT(*), MIN(document_number), MAX(document_number) FROM batch WHERE split = 0;"
      "SELECT next_number FROM ranges WHERE name = 'RE';"
      "SELECT COUNT(DISTINCT batch_number) FROM batch;");
  ASSERT_EQ(books.size(), 6u);
  const long duplicates = books[0], heads = books[1], lowest = books[2], highest = books[3],
             next = books[4], calls = books[5];
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(heads, accepted * rowsPerRun);
  EXPECT_EQ(next - 170, heads);
  EXPECT_EQ(lowest, 170);
  EXPECT_EQ(highest, next - 1);
  EXPECT_EQ(calls, accepted);  // each accepted run is one hand-over, each refused one none
  const ProcessResult integrity =
      RunProcess({"/usr/bin/sqlite3", demo_.books, "PRAGMA integrity_check;"});
  EXPECT_EQ(integrity.out, "ok\n") << integrity.err;
}

}  // namespace
