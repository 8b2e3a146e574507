// The host gone while the main window is open: the window attached over a private D-Bus session
// bus to a real `quorva serve`, which is then killed. Every command that needs the host ends with
// one clear message; everything else goes on working, and closing saves the exit values.
#include <gtest/gtest.h>
#include <signal.h>

#include <QComboBox>
#include <QDBusConnection>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/CDebitorenDlg.h"
#include "app/qt/ImportWindow.h"
#include "config/Settings.h"
#include "debtors/DebtorDialog.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "import/ImportColumns.h"
#include "support/ChildProcess.h"
#include "support/DemoHost.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"
#include "support/TempFolder.h"

namespace {

using namespace control;

// The example statement without its purchase: a transfer in and a sale.
std::string WithoutPurchase() {
  std::string statement = kExampleStatement;
  // Cuts from the first "06.03.2012" up to the first "07.03.2012", so the row of the later date
  // stays whole. If the first date were missing, erase would throw; if only the second were,
  // everything from the purchase on would go.
  const std::size_t start = statement.find("06.03.2012");
  statement.erase(start, statement.find("07.03.2012") - start);
  return statement;
}

// SetUp leaves a shown window with the example statement loaded, range "RE" chosen and no message
// pending. The host is still alive then; the test kills it itself, after reading what it wants to
// compare later.
class HostGoneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    static int connections = 0;
    // Qt keeps bus connections under their names for the whole process, so the counter gives each
    // test a connection of its own.
    connectionName_ = QString("host-gone-%1").arg(++connections);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(demo_.bus.Address()), connectionName_);
    ASSERT_TRUE(connection.isConnected());
    locator_.emplace(connection);

    ASSERT_TRUE(WriteBytes(StatementPath(), kExampleStatement));
    window_ = std::make_unique<ImportWindow>(screen_, dataFolder_.Path());
    ASSERT_EQ(window_->Initialise(*locator_), CImportDlg::InitResult::Attached);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ChooseStatement(StatementPath());
    // A range that is not in the box gives index -1, which clears the selection; the check of
    // RangeText then stops the test.
    RangeBox().setCurrentIndex(RangeBox().findText(QStringLiteral("RE")));
    ASSERT_EQ(window_->RangeText(), "RE");
    // The test counts messages, so it must start from none. The text after << is evaluated only on
    // failure, when there is a first message to show.
    ASSERT_TRUE(screen_.messages.empty()) << screen_.messages[0].text;
  }

  void TearDown() override {
    window_.reset();
    locator_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
  }

  std::string StatementPath() const { return dataFolder_.Path() + "/auszug.csv"; }
  QComboBox& RangeBox() { return *qobject_cast<QComboBox*>(window_->Control(kRangeBox)); }
  CellTable& Table() { return window_->Logic().ImportTable(); }
  void Click(int controlId) { QTest::mouseClick(window_->Control(controlId), Qt::LeftButton); }
  void ChooseStatement(const std::string& path) {
    screen_.fileChoices.push_back(path);
    Click(kChooseFile);
  }

  // SIGKILL, as a crash ends it: nothing of the host runs after this.
  void KillHost() {
    ASSERT_EQ(kill(demo_.bus.HostPid(), SIGKILL), 0);
    // kill only sends the signal. Without this wait the next command could still meet a host that
    // is about to die.
    demo_.bus.AwaitHostGone();
  }

  // Works after the host is killed too, since the command is given the books file and runs as a
  // process of its own.
  std::string Show(const std::string& what) const {
    const ProcessResult shown = RunProcess({QuorvaExecutable(), "show", what, demo_.books});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.out;
  }

  DemoHost demo_;
  TempFolder dataFolder_;
  QString connectionName_;
  std::optional<DbusHostLocator> locator_;
  ScriptedScreen screen_;
  std::unique_ptr<ImportWindow> window_;  // last: goes first
};

TEST_F(HostGoneTest, HostCommandsEndWithOneClearMessageAndTheRestKeepsWorking) {
  // Read while the host still runs, and compared at the very end: no failed command may have used
  // up a document number.
  const std::string rangesBefore = Show("ranges");
  const std::string paypalAccount = window_->Logic().SavedValues().paypalAccount;
  KillHost();

  // ---- every command that needs the host ----
  struct HostCommand {
    const char* name;
    std::function<void()> run;
    std::function<void()> check;  // what the command did before the host call failed
  };
  const std::string otherStatement = dataFolder_.Path() + "/ohne-kauf.csv";
  ASSERT_TRUE(WriteBytes(otherStatement, WithoutPurchase()));
  std::string debitBefore;
  bool debtorDialogShown = false;
  // The commands run in this order on one table, and each leaves its changes to the next: row 0 is
  // still unticked when the header is clicked. Choosing another statement comes last because it
  // replaces the rows that the others address by index.
  const std::vector<HostCommand> hostCommands = {
      {"posting", [&] { Click(kPostBookings); }, [] {}},
      {"renew default accounts and the balance",
       [&] {
         // The typed 9999 gives the renewal something to undo. Getting the old account back shows
         // that the accounts were renewed although the host call failed. A failed ASSERT leaves
         // only this lambda; the button is then not clicked.
         debitBefore = Table().GetItemText(1, col::kDebit);
         Table().SetEditable(1, col::kDebit, true);
         ASSERT_TRUE(Table().EndEdit(1, col::kDebit, "9999"));
         Click(kRenewAccounts);
       },
       [&] { EXPECT_EQ(Table().GetItemText(1, col::kDebit), debitBefore); }},
      {"Aktiv box", [&] { ClickCheckIndicator(window_->TableView(), 0, col::kActive); },
       [&] {
         // The tick stays off: the failed host call does not undo the user's click.
         EXPECT_EQ(Table().GetCheckbox(0, col::kActive), 0);
         EXPECT_EQ(Table().GetItemText(0, col::kOk), "");  // the row is shown inactive
       }},
      {"Aktiv header", [&] { ClickHeader(window_->TableView(), col::kActive); },
       [&] { EXPECT_EQ(Table().GetHeaderCheckbox(col::kActive), 1); }},
      {"debtor accounts",
       [&] {
         // Must be set before the click that opens the dialog, as that click returns only after
         // the dialog has closed. The handler therefore has to cancel the dialog itself once the
         // creation has failed.
         WhenModalShows([&](QWidget* modal) {
           auto* form = qobject_cast<CDebitorenDlg*>(modal);
           ASSERT_NE(form, nullptr);
           debtorDialogShown = true;
           form->Button(DebtorDialog::kCreateButton)->click();
           EXPECT_TRUE(form->isVisible());  // a failed creation leaves the dialog open
           form->Button(DebtorDialog::kCancelButton)->click();
         });
         Click(kCreateDebtors);
       },
       [&] {
         // The one message alone would not prove that the dialog ever appeared; the flag does.
         EXPECT_TRUE(debtorDialogShown);
         EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
       }},
      // The renewals ask which rows are booked already; the renewal itself is done first.
      {"renew cases",
       [&] {
         // Row 0 is the transfer in, so "Kauf" is a wrong case that the renewal has to replace.
         Table().SetEditable(0, col::kCase, true);
         ASSERT_TRUE(Table().EndEdit(0, col::kCase, "Kauf"));
         Click(kRenewCases);
       },
       [&] { EXPECT_EQ(Table().GetItemText(0, col::kCase), "Umbuchung (ein)"); }},
      {"renew rule accounts",
       [&] {
         Table().SetEditable(1, col::kDebit, true);
         ASSERT_TRUE(Table().EndEdit(1, col::kDebit, "9999"));
         // Checks only that the typed account is gone, not which account took its place.
         Click(kRenewRuleAccounts);
       },
       [&] { EXPECT_NE(Table().GetItemText(1, col::kDebit), "9999"); }},
      {"choose another statement", [&] { ChooseStatement(otherStatement); },
       [&] {
         // Without the purchase two rows are left, and the sale moves up to row 1. Rows and path
         // are the new statement's, although the host could not be asked.
         EXPECT_EQ(Table().GetItemCount(), 2);
         EXPECT_EQ(Table().GetItemText(1, col::kCase), "Verkauf");
         EXPECT_EQ(window_->StatementPathText(), otherStatement);
       }},
  };
  for (const HostCommand& command : hostCommands) {
    SCOPED_TRACE(command.name);
    screen_.messages.clear();
    command.run();
    // Exactly one: a second message for the same failure counts as an error, and none would make
    // the index below invalid.
    ASSERT_EQ(screen_.messages.size(), 1u);
    EXPECT_EQ(screen_.messages[0].text, kHostGoneText);
    EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Stop);
    command.check();
    EXPECT_TRUE(window_->isVisible());
  }

  // ---- everything else ----
  struct OtherCommand {
    const char* name;
    std::function<void()> run;
    // An empty list means that the command must stay silent.
    std::vector<std::string> beginnings;  // of the messages it shows, as without a host
  };
  const std::string settingsPath = dataFolder_.Path() + "/settings.ini";
  const std::string rulesPath = dataFolder_.Path() + "/rules.ini";
  const std::vector<OtherCommand> otherCommands = {
      {"edit settings",
       [&] { Click(kEditSettings); },
       {"Damit die von Ihnen geänderten Einstellungen wirksam werden, muss die Datei mit "
        "Schaltfläche <...> neu geladen werden."}},
      {"reset settings",
       [&] {
         // The answer has to be waiting before the click, because the question is asked while the
         // click is handled.
         screen_.answers.push_back(MsgAnswer::Yes);
         Click(kResetSettings);
       },
       {"Möchten Sie tatsächlich die Datei 'settings.ini' mit den vorgegebenen Standardwerten "
        "überschreiben?",
        "Datei 'settings.ini' wurde zurückgesetzt."}},
      {"edit rules", [&] { Click(kEditRules); }, {}},
      {"rules hint",
       [&] { Click(kRulesHint); },
       {"Die Regeln werden der Regelnummer nach abgearbeitet."}},
      {"type an account and choose a range",
       [&] {
         QWidget* fee = window_->Control(kFeeAccount);
         QTest::mouseClick(fee, Qt::LeftButton);  // selects the field's text
         TypeText(fee, QStringLiteral("4980"));
         // SetUp chose "RE", so a saved "PP" can only come from this change, made after the host
         // had gone.
         RangeBox().setCurrentIndex(RangeBox().findText(QStringLiteral("PP")));
       },
       {}},
  };
  for (const OtherCommand& command : otherCommands) {
    SCOPED_TRACE(command.name);
    screen_.messages.clear();
    command.run();
    ASSERT_EQ(screen_.messages.size(), command.beginnings.size());
    for (std::size_t i = 0; i < command.beginnings.size(); ++i) {
      // rfind with position 0 looks only at the start of the text: 0 means that the message begins
      // with the expected words.
      EXPECT_EQ(screen_.messages[i].text.rfind(command.beginnings[i], 0), 0u)
          << screen_.messages[i].text;
      EXPECT_NE(screen_.messages[i].icon, MsgIcon::Stop);
    }
  }
  // The loop clears only the messages, so this list covers the whole test: the two edit buttons
  // opened one file each, in this order, and nothing else opened any.
  EXPECT_EQ(screen_.openedPaths, (std::vector<std::string>{settingsPath, rulesPath}));

  // ---- closing saves what the window shows ----
  ASSERT_TRUE(window_->close());
  EXPECT_FALSE(window_->isVisible());
  // Read back from the file on disk, not from the window. The fee account, range and statement
  // were all changed after the kill; the PayPal account was not touched and must still be the one
  // noted at the start.
  const ExitValues saved = SettingsFile(settingsPath).LoadSavedSettings();
  EXPECT_EQ(saved.paypalAccount, paypalAccount);
  EXPECT_EQ(saved.feeAccount, "4980");
  EXPECT_EQ(saved.lastRange, "PP");
  EXPECT_EQ(saved.lastImportFile, otherStatement);

  // Nothing reached the books.
  EXPECT_EQ(Show("batch"), "");
  EXPECT_EQ(Show("ranges"), rangesBefore);
}

}  // namespace
