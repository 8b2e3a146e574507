// brisolux --screenshot as scripts run it: offscreen, with no one to click. A message box during
// start-up is answered with its default button, shows in the picture, and sets the exit status.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/Rules.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/PrivateBus.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class StartupScreenshotTest : public ::testing::Test {
 protected:
  StartupScreenshotTest() {
    fs::create_directories(DataFolder());
    const auto init = RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    EXPECT_EQ(init.exitCode, 0) << init.err;
  }

  fs::path DataFolder() const { return home_ / "config" / "Velmora" / "module" / "Brisolux"; }
  std::string Picture() const { return (home_ / "start.png").string(); }

  // Runs the module with --screenshot and any further arguments; a hang ends after a minute
  // with the status 124.
  ProcessResult Run(const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {"/usr/bin/timeout", "60", BRISOLUX_BRISOLUX_EXE,
                                        "--screenshot", Picture()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProcess(command, {"QT_QPA_PLATFORM=offscreen", "HOME=" + home_.Path(),
                                "XDG_CONFIG_HOME=" + (home_ / "config").string(), bus_.AddressEnv(),
                                bus_.DataHomeEnv(), "LANG=de_DE.UTF-8", "LC_ALL="});
  }

  // A copy of the picture for a person to look at, beside the other screenshots.
  void Keep(const char* name) {
    const fs::path folder = fs::path(BRISOLUX_BINARY_DIR) / "screenshots";
    fs::create_directories(folder);
    fs::copy_file(Picture(), folder / name, fs::copy_options::overwrite_existing);
    std::printf("screenshot: %s\n", (folder / name).c_str());
  }

  TempFolder home_;
  PrivateBus bus_;
  std::string books_ = home_.Path() + "/books.sqlite";
};

constexpr int kNormal = 0, kNotRunning = 1, kMessageShown = 2;

TEST_F(StartupScreenshotTest, QuietStartShowsTheWindowAlone) {
  bus_.StartHost(books_);
  const ProcessResult result = Run();
  EXPECT_EQ(result.exitCode, kNormal) << result.err;
  const QImage picture(QString::fromStdString(Picture()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 600);
  Keep("startup-quiet.png");
}

TEST_F(StartupScreenshotTest, AMessageAtStartIsAnsweredAndShown) {
  bus_.StartHost(books_);
  const std::string notText("[K]\0\0\0", 6);
  ASSERT_TRUE(WriteBytes(DataFolder() / "settings.ini", notText));
  const ProcessResult result = Run();
  EXPECT_EQ(result.exitCode, kNormal + kMessageShown) << result.err;
  EXPECT_EQ(ReadBytes(DataFolder() / "settings.ini"), notText);  // not rewritten at the close
  const QImage picture(QString::fromStdString(Picture()));
  ASSERT_FALSE(picture.isNull());
  Keep("startup-message.png");
}

TEST_F(StartupScreenshotTest, AQuestionIsAnsweredWithItsDefaultButton) {
  bus_.StartHost(books_);
  // A rules file without rule 1 brings the repair question; Yes is its default.
  const std::string broken = "[" + std::string(rules::kSection) + "]\n2=verkauf|8400|\n";
  ASSERT_TRUE(WriteBytes(DataFolder() / "rules.ini", broken));
  const ProcessResult result = Run();
  EXPECT_EQ(result.exitCode, kNormal + kMessageShown) << result.err;
  EXPECT_EQ(ReadBytes(DataFolder() / "rules.ini"),
            "[" + std::string(rules::kSection) + "]\n2=verkauf|8400|\n1=kauf|3400|\n");
}

TEST_F(StartupScreenshotTest, HostInstalledButNotRunningEndsWithBothStatuses) {
  const auto registered =
      RunProcess({QuorvaExecutable(), "register", books_}, {bus_.AddressEnv(), bus_.DataHomeEnv()});
  ASSERT_EQ(registered.exitCode, 0) << registered.err;
  bus_.ReloadConfig();
  const ProcessResult result = Run();
  EXPECT_EQ(result.exitCode, kNotRunning + kMessageShown) << result.err;
  // The window never opened: the picture is the box alone.
  ASSERT_FALSE(QImage(QString::fromStdString(Picture())).isNull());
  Keep("startup-host-not-running.png");
}

// As "Open with" from a file manager starts it: the statement as the argument.
TEST_F(StartupScreenshotTest, AStatementNamedAtStartOpensAndIsRemembered) {
  bus_.StartHost(books_);
  const std::string statement = (fs::path(BRISOLUX_TEST_DATA) / "gui-statement.csv").string();
  const ProcessResult result = Run({statement});
  EXPECT_EQ(result.exitCode, kNormal) << result.err;
  const std::string settings = ReadBytes(DataFolder() / "settings.ini");
  EXPECT_NE(settings.find("Letzte Importdatei=" + statement + "\n"), std::string::npos) << settings;
  ASSERT_FALSE(QImage(QString::fromStdString(Picture())).isNull());
  Keep("startup-statement.png");
}

// The demo's statement (scripts/run.sh) under the first-start settings: it continues where the
// demo books' PayPal account stands and books every move of PayPal's balance, so the window opens
// without a message, PayPal's balance and the books' in agreement.
TEST_F(StartupScreenshotTest, TheDemosStatementOpensWithoutAMessage) {
  bus_.StartHost(books_);
  StatementOptions options;
  options.rows = 200;
  options.quotesInNames = false;
  options.openingBalanceCents = 123'456;  // where quorva init --demo opens 1210
  options.bookedAsMoved = true;
  const std::string statement = (home_ / "paypal-statement.csv").string();
  ASSERT_TRUE(WriteStatement(statement, options));
  const ProcessResult result = Run({statement});
  EXPECT_EQ(result.exitCode, kNormal) << result.err;
  ASSERT_FALSE(QImage(QString::fromStdString(Picture())).isNull());
  Keep("startup-demo.png");
}

// A scheduled job's own settings folder, opened in the window: it is made with the first-start
// files when missing, the data folder stays untouched, and the statement is remembered there.
TEST_F(StartupScreenshotTest, ASettingsFolderInPlaceOfTheDataFolder) {
  bus_.StartHost(books_);
  const fs::path job = home_ / "jobs" / "paypal";
  const std::string statement = (fs::path(BRISOLUX_TEST_DATA) / "gui-statement.csv").string();
  const ProcessResult result = Run({"--settings", job.string(), statement});
  EXPECT_EQ(result.exitCode, kNormal) << result.err;
  EXPECT_TRUE(fs::exists(job / "rules.ini"));
  const std::string settings = ReadBytes(job / "settings.ini");
  EXPECT_NE(settings.find("Letzte Importdatei=" + statement + "\n"), std::string::npos) << settings;
  EXPECT_FALSE(fs::exists(DataFolder() / "settings.ini"));
}

// A statement longer than the first screen ends its load after the window's first paint, with a
// message about the rows PayPal's balance moves otherwise: that message too is answered, shown
// in the picture and told by the exit status.
TEST_F(StartupScreenshotTest, ALongStatementsLoadEndsBeforeThePicture) {
  bus_.StartHost(books_);
  StatementOptions options;
  options.rows = 2000;
  const std::string statement = (home_ / "long.csv").string();
  ASSERT_TRUE(WriteStatement(statement, options));
  const ProcessResult result = Run({statement});
  EXPECT_EQ(result.exitCode, kNormal + kMessageShown) << result.err;
  ASSERT_FALSE(QImage(QString::fromStdString(Picture())).isNull());
  Keep("startup-long-statement.png");
}

TEST_F(StartupScreenshotTest, ArgumentsThatDoNotReadEndBeforeAnyWindow) {
  bus_.StartHost(books_);
  constexpr int kUsage = 4;
  const ProcessResult result = Run({"a.csv", "b.csv"});
  EXPECT_EQ(result.exitCode, kUsage);
  EXPECT_NE(result.err.find("b.csv is one too many"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(Picture()));
  EXPECT_FALSE(fs::exists(DataFolder() / "settings.ini"));
}

// Without a display the platform cannot start; bad arguments are found before it is tried.
TEST(StartupUsageTest, ArgumentErrorsNeedNoDisplay) {
  constexpr int kUsage = 4;
  const std::vector<std::vector<std::string>> cases = {
      {"a.csv", "b.csv"}, {"--bogus"}, {"--settings"}, {"-platform", "xcb", "--screenshot"}};
  for (const std::vector<std::string>& arguments : cases) {
    std::vector<std::string> command = {BRISOLUX_BRISOLUX_EXE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    SCOPED_TRACE(arguments.front());
    const ProcessResult result =
        RunProcess(command, {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(result.exitCode, kUsage) << result.err;
    EXPECT_NE(
        result.err.find("\nUsage: brisolux [--screenshot FILE] [--settings DIR] [STATEMENT]\n"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(StartupHelpTest, HelpNeedsNoDisplayAndNamesTheExitStatuses) {
  const ProcessResult result =
      RunProcess({BRISOLUX_BRISOLUX_EXE, "--help"}, {"QT_QPA_PLATFORM=", "DISPLAY="});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("--screenshot FILE"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("[STATEMENT]"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("  2  added to the above with --screenshot"), std::string::npos);
}

}  // namespace
