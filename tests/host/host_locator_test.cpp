/*
 * Opens the import dialog against a private bus and checks, for each state of the host, the init
 * result, the messages shown and the ranges listed. Register and StartHost set that state,
 * separate locators read it directly and inside OpenWindow, and the scripted screen and memory
 * fields record what the dialog did. One more case breaks the books under a running host.
 */
#include "BusFixture.h"
#include "app/ImportDlg.h"
#include "app/MainWindowFields.h"
#include "app/MemoryFields.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/ScriptedScreen.h"

// The module's three start-up paths, found over a private bus: not installed, installed but not
// running, running.

namespace {

const char* kNotRunning =
    "Dieses Programm ist ein Zusatzmodul des Buchhaltungsprogramms 'quorva.exe' und nicht "
    "selbständig lauffähig.";

class StartUp : public BusFixture {
 protected:
  // Must come before a locator asks: the bus is told to reload once the command has registered the
  // host.
  void Register() {
    const auto registered = Quorva({"register", books_});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    bus_.ReloadConfig();
  }

  // The locator ends with this call, while the dialog stays in dialog_ so that a test can go on
  // asking it.
  CImportDlg::InitResult OpenWindow() {
    dialog_ = std::make_unique<CImportDlg>(screen_, fields_, folder_.Path() + "/data-folder");
    DbusHostLocator locator(Connect());
    return dialog_->OnInitDialog(locator);
  }

  ScriptedScreen screen_;
  MemoryFields fields_;
  std::unique_ptr<CImportDlg> dialog_;
};

}  // namespace

TEST_F(StartUp, NotInstalledOpensTheWindowUnattached) {
  DbusHostLocator locator(Connect());
  EXPECT_FALSE(locator.IsInstalled());
  EXPECT_FALSE(locator.IsRunning());

  EXPECT_EQ(OpenWindow(), CImportDlg::InitResult::Unattached);
  EXPECT_EQ(screen_.Texts(), std::vector<std::string>{"QUORVA.EXE nicht gefunden."});
  EXPECT_EQ(fields_.RangeCount(), 0);
}

TEST_F(StartUp, InstalledButNotRunningEndsTheProcessWithoutStartingTheHost) {
  Register();
  DbusHostLocator locator(Connect());
  EXPECT_TRUE(locator.IsInstalled());
  EXPECT_FALSE(locator.IsRunning());

  EXPECT_EQ(OpenWindow(), CImportDlg::InitResult::ExitProcess);
  EXPECT_EQ(screen_.Texts(), std::vector<std::string>{kNotRunning});
  // Looking up a registered name must not make the bus start its service.
  EXPECT_FALSE(bus_.NameHasOwner("Quorva.Document"));
}

TEST_F(StartUp, RunningHostIsAttachedAndItsRangesListed) {
  bus_.StartHost(books_);
  DbusHostLocator locator(Connect());
  EXPECT_TRUE(locator.IsInstalled());  // owned counts as installed without a service file
  EXPECT_TRUE(locator.IsRunning());

  EXPECT_EQ(OpenWindow(), CImportDlg::InitResult::Attached);
  // The streamed front() is evaluated only on failure, when there is a text to show.
  EXPECT_TRUE(screen_.Texts().empty()) << screen_.Texts().front();
  EXPECT_EQ(fields_.ranges, (std::vector<std::string>{" ", "BA", "PP", "RE"}));
  EXPECT_TRUE(dialog_->IsAttached());
  EXPECT_EQ(dialog_->Books().GetBookingYear(), 2012);
}

TEST_F(StartUp, HostFailingDuringAttachShowsItsMessageWithTheStopIcon) {
  bus_.StartHost(books_);
  // Dropped after StartHost, so the host comes up on intact books and fails only once the ranges
  // are read.
  ASSERT_EQ(RunProcess({"/usr/bin/sqlite3", books_, "DROP TABLE ranges"}).exitCode, 0);

  OpenWindow();
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Stop);
  EXPECT_NE(screen_.messages[0].text.find("Die Buchhaltungsdaten konnten nicht gelesen"),
            std::string::npos)
      << screen_.messages[0].text;
  EXPECT_EQ(fields_.ranges, std::vector<std::string>{" "});  // what was done before stays
}
