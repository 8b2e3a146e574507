// The two settings buttons.
#include "app/SettingsCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The sections' texts are pinned by the settings file's own tests.
const std::string kUser(settings::kUserSection);
const std::string kExit(settings::kExitSection);

class SettingsCommandsTest : public ::testing::Test {
 protected:
  // The file a first start writes (its bytes are pinned by the settings file's own tests).
  std::string DefaultFile() const {
    // A folder of its own keeps the reference file apart from path_, so calling this does not
    // disturb the file under test.
    TempFolder fresh;
    SettingsFile(fresh / "settings.ini").WriteDefaultSettings();
    return ReadBytes(fresh / "settings.ini");
  }

  TempFolder folder_;
  fs::path path_ = folder_ / "settings.ini";
  SettingsFile settings_{path_};
  ScriptedScreen screen_;
};

TEST_F(SettingsCommandsTest, EditShowsTheHintThenOpensTheFile) {
  OnEditSettings(settings_, screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text,
            "Damit die von Ihnen geänderten Einstellungen wirksam werden, muss die Datei mit "
            "Schaltfläche <...> neu geladen werden.");
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(screen_.openedPaths, std::vector<std::string>{path_.string()});
}

TEST_F(SettingsCommandsTest, EditReportsAnEditorThatCannotStart) {
  screen_.openSucceeds = false;
  OnEditSettings(settings_, screen_);
  // The hint is shown even when the editor then fails to start, so the failure is the second
  // message, at index 1.
  ASSERT_EQ(screen_.messages.size(), 2u);
  EXPECT_EQ(screen_.messages[1].text, "Fehler beim Öffnen der Datei 'settings.ini'.");
  EXPECT_EQ(screen_.messages[1].buttons, MsgButtons::Ok);
}

constexpr const char* kResetQuestion =
    "Möchten Sie tatsächlich die Datei 'settings.ini' mit den vorgegebenen Standardwerten "
    "überschreiben?";

TEST_F(SettingsCommandsTest, ResetWithYesWritesTheDefaultsAgain) {
  // A short file with a changed date column: the reset has to replace the whole content, not
  // merely add the keys that are absent.
  WriteBytes(path_,
             "[" + kUser + "]\nPaypaldatei Datumsspalte=Tag\n[" + kExit + "]\nPaypalkonto=1200\n");
  screen_.answers = {MsgAnswer::Yes};
  OnResetSettings(settings_, screen_);
  EXPECT_EQ(ReadBytes(path_), DefaultFile());
  // Checks one default by its literal value, independently of DefaultFile, which gets its text
  // from the settings code itself. The line breaks on both sides make the search match a complete
  // line.
  EXPECT_NE(ReadBytes(path_).find("\nPaypaldatei Datumsspalte=Datum\n"), std::string::npos);
  ASSERT_EQ(screen_.messages.size(), 2u);
  EXPECT_EQ(screen_.messages[0].text, kResetQuestion);
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(screen_.messages[1].text, "Datei 'settings.ini' wurde zurückgesetzt.");
  EXPECT_EQ(screen_.messages[1].buttons, MsgButtons::Ok);
}

TEST_F(SettingsCommandsTest, ResetWithNoDoesNothing) {
  // Neither a section nor a key, so even a partial rewrite would change these bytes.
  WriteBytes(path_, "eigener Inhalt\n");
  screen_.answers = {MsgAnswer::No};
  OnResetSettings(settings_, screen_);
  EXPECT_EQ(ReadBytes(path_), "eigener Inhalt\n");
  // The question is the only message: a declined reset is not confirmed.
  EXPECT_EQ(screen_.Texts(), std::vector<std::string>{kResetQuestion});
}

// A reset needs an existing file. Unlike WriteDefaultSettings in DefaultFile, which creates one in
// a new folder, it reports failure here even though the user said yes.
TEST_F(SettingsCommandsTest, ResetOfAMissingFileFailsAndWritesNothing) {
  screen_.answers = {MsgAnswer::Yes};
  OnResetSettings(settings_, screen_);
  EXPECT_FALSE(fs::exists(path_));
  // The extra parentheses keep the preprocessor from taking the comma inside the braces as the
  // start of another macro argument.
  EXPECT_EQ(screen_.Texts(), (std::vector<std::string>{
                                 kResetQuestion, "Zurücksetzen der Einstellungen gescheitert."}));
}

TEST_F(SettingsCommandsTest, ResetOfAFolderFailsAndLeavesIt) {
  // Something exists under the file's name but cannot be overwritten as a file, so this failure
  // differs from that of a missing file.
  fs::create_directory(path_);
  screen_.answers = {MsgAnswer::Yes};
  OnResetSettings(settings_, screen_);
  EXPECT_TRUE(fs::is_directory(path_));
  // The last message, because the question comes before it.
  EXPECT_EQ(screen_.messages.back().text, "Zurücksetzen der Einstellungen gescheitert.");
}

}  // namespace
