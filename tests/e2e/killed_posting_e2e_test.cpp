// The host killed during the hand-over of a 100,000-row posting run: the window's logic attached
// over a private D-Bus session bus to a real `quorva serve`, which gets SIGKILL at moments spread
// over the time the hand-over takes. The books hold the whole batch with the range advanced, or
// neither; the window says which it knows, and posts again once the host is back.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/ImportDlg.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/DemoHost.h"
#include "support/LoadedWindow.h"
#include "support/RacingLocator.h"
#include "support/StatementGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPostedMessage = "Kontoauszug wurde erfolgreich importiert.";

class KilledPostingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(demo_.bus.Address()), kConnection);
    ASSERT_TRUE(connection.isConnected());
    busLocator_.emplace(connection);
    locator_.emplace(*busLocator_, beforeHandOver_);
  }

  void TearDown() override {
    window_.dlg.reset();
    locator_.reset();
    busLocator_.reset();
    QDBusConnection::disconnectFromBus(kConnection);
  }

  // After the kill: the host's end awaited, a new one started on the same books, and the
  // window attached to it (as a user would start both again, without loading the table anew).
  void RestartHostAndAttach() {
    demo_.bus.AwaitHostGone();
    demo_.bus.StartHost(demo_.books);
    window_.dlg->AttachHost(*locator_);
    ASSERT_TRUE(window_.fields.SelectRangeIgnoreCase("RE"));
  }

  static inline const QString kConnection = QStringLiteral("killed-posting");
  DemoHost demo_;
  std::function<void()> beforeHandOver_;
  std::optional<DbusHostLocator> busLocator_;
  std::optional<RacingLocator> locator_;
  LoadedWindow window_;
};

TEST_F(KilledPostingTest, HundredThousandRowsLeaveAllOrNothingAndPostAgainAfterwards) {
  StatementOptions options;
  options.rows = 100000;
  options.seed = 5;
  options.quotesInNames = false;
  window_.dlg->SetTodayForRecords("14.03.2012");
  ASSERT_EQ(window_.dlg->OnInitDialog(*locator_), CImportDlg::InitResult::Attached);
  ASSERT_TRUE(window_.fields.SelectRangeIgnoreCase("RE"));
  window_.ChooseStatement(GenerateStatement(options));
  ASSERT_EQ(window_.dlg->ImportTable().GetItemCount(), 100000);

  // One undisturbed run, by whose hand-over the moments of the others are timed.
  Clock::time_point handOverStart;
  beforeHandOver_ = [&] { handOverStart = Clock::now(); };
  std::string failure;
  ASSERT_TRUE(window_.Post(failure)) << failure;
  const Clock::duration whole = Clock::now() - handOverStart;
  const BooksState once = ReadBooksState(demo_.books);
  const long linesPerRun = once.lines, rowsPerRun = once.nextNumber - 170;
  ASSERT_GT(rowsPerRun, 50000);

  // The same rows again: the window asks once whether booked rows shall be booked again; "Ja".
  const auto postAgain = [&] {
    window_.screen.messages.clear();
    window_.screen.answers.push_back(MsgAnswer::Yes);
    window_.dlg->OnCommand(control::kPostBookings);
    auto& messages = window_.screen.messages;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo) << messages[0].text;
    messages.erase(messages.begin());
    EXPECT_TRUE(window_.screen.answers.empty());
  };

  int stored = 0, notStored = 0;
  for (double fraction : {0.05, 0.5, 0.95}) {
    SCOPED_TRACE(fraction);
    const BooksState before = ReadBooksState(demo_.books);
    const pid_t quorva = demo_.bus.HostPid();
    std::thread killer;
    beforeHandOver_ = [&] {
      const auto delay = std::chrono::duration_cast<Clock::duration>(whole * fraction);
      killer = std::thread([delay, quorva] {
        std::this_thread::sleep_for(delay);
        kill(quorva, SIGKILL);
      });
    };
    postAgain();
    ASSERT_TRUE(killer.joinable()) << "the run never reached its hand-over";
    killer.join();

    const BooksState after = ReadBooksState(demo_.books);
    EXPECT_EQ(after.integrity, "ok");
    const bool all = after.lines == before.lines + linesPerRun &&
                     after.nextNumber == before.nextNumber + rowsPerRun;
    const bool none = after.lines == before.lines && after.nextNumber == before.nextNumber;
    EXPECT_TRUE(all || none) << "lines " << before.lines << " -> " << after.lines << ", range "
                             << before.nextNumber << " -> " << after.nextNumber;
    (all ? stored : notStored) += 1;

    // One message: the success, or the host gone. Only when the host may have stored the batch
    // without answering does it add that the user must look before posting again.
    ASSERT_EQ(window_.screen.messages.size(), 1u);
    const ScriptedScreen::Message& message = window_.screen.messages[0];
    if (message.text != kPostedMessage) {
      EXPECT_EQ(message.text.rfind(kHostGoneText, 0), 0u) << message.text;
      EXPECT_EQ(message.icon, MsgIcon::Stop);
      const bool outcomeUnknown =
          message.text.find(kHostGoneOutcomeUnknownText) != std::string::npos;
      if (all) {
        EXPECT_TRUE(outcomeUnknown) << "stored, yet the user is not told to look";
      }
    } else {
      EXPECT_TRUE(all) << "reported as posted, yet not stored";
    }
    RestartHostAndAttach();
  }
  std::cout << "[ moments ] hand-over " << std::chrono::duration<double>(whole).count()
            << " s; batch stored " << stored << "x, not stored " << notStored << "x\n";

  // With the host back, the same window posts again from where the range stands.
  beforeHandOver_ = nullptr;
  const BooksState before = ReadBooksState(demo_.books);
  postAgain();
  ASSERT_EQ(window_.screen.messages.size(), 1u);
  EXPECT_EQ(window_.screen.messages[0].text, kPostedMessage);
  const BooksState after = ReadBooksState(demo_.books);
  EXPECT_EQ(after.lines, before.lines + linesPerRun);
  EXPECT_EQ(after.nextNumber, before.nextNumber + rowsPerRun);
}

}  // namespace
