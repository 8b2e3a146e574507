// The settings and rules files are written only when they are what the module wrote or can read
// as meant. A symbolic link is followed: a link to such a file keeps pointing at it and the
// target is written; anything else, and any other file in their place, is left exactly as it is,
// with one reason that the start and the write both give.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "config/ConfigFault.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kRules(rules::kSection);

// Base64 text as the base64 tool writes it: 76 characters a line, of random bytes.
std::string RandomBase64(std::size_t size) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 random(64);
  std::string text(size, '\n');
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 77 != 76) text[i] = kDigits[random() % 64];
  }
  return text;
}

// Everything under root as lstat sees it: type, inode, owner, mode, a link's target and a file's
// bytes. Equal snapshots mean nothing there was created, removed, replaced or changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat status {};
    EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0) << entry.path();
    std::string what = std::to_string(status.st_ino) + " " + std::to_string(status.st_uid) + ":" +
                       std::to_string(status.st_gid) + " " + std::to_string(status.st_mode);
    if (S_ISLNK(status.st_mode)) what += " -> " + fs::read_symlink(entry.path()).string();
    if (S_ISREG(status.st_mode)) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      what += " " + std::to_string(std::hash<std::string>()(bytes.str()));
    }
    entries[entry.path().string()] = what;
  }
  return entries;
}

// A data folder with the file at `at`, and another folder `elsewhere` where links may point.
struct Folders {
  TempFolder root;
  fs::path data = root / "Brisolux";
  fs::path elsewhere = root / "anderswo";
  Folders() {
    fs::create_directory(data);
    fs::create_directory(elsewhere);
  }
};

using Arrange = std::function<void(const fs::path& at, const fs::path& elsewhere)>;

Arrange LinkTo(std::string name, std::string bytes) {
  return [name, bytes](const fs::path& at, const fs::path& elsewhere) {
    ASSERT_TRUE(WriteBytes(elsewhere / name, bytes));
    fs::create_symlink(elsewhere / name, at);
  };
}

Arrange FileWith(std::string bytes) {
  return [bytes](const fs::path& at, const fs::path&) { ASSERT_TRUE(WriteBytes(at, bytes)); };
}

// ---- what is left alone ----

struct ForeignCase {
  const char* name;
  Arrange arrange;
  std::error_code why;
};

std::vector<ForeignCase> ForeignCases() {
  const std::error_code foreign = ConfigFault::ForeignText;
  return {
      {"a link to another program's text",
       LinkTo(".profile", "# ~/.profile\nexport PATH=\"$HOME/bin:$PATH\"\n"), foreign},
      {"a link to another program's INI file",
       LinkTo("editor.desktop", "[Desktop Entry]\nName=Editor\nExec=editor %F\n"), foreign},
      {"a link to a file that is not text",
       LinkTo("bild.png", std::string("\x89PNG\r\n\x1A\n\0", 9)),
       std::make_error_code(std::errc::illegal_byte_sequence)},
      {"a link to nothing",
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "fehlt.ini", at);
       },
       ConfigFault::DanglingLink},
      {"a link to a folder",
       [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere, at); },
       std::make_error_code(std::errc::is_a_directory)},
      {"10 MB of random base64 text", FileWith(RandomBase64(10 << 20)), foreign},
      {"comments only", FileWith("; meine Notizen\n; noch leer\n"), foreign},
  };
}

TEST(OwnFileTest, TheSettingsWritesLeaveAnythingElseAloneForOneReason) {
  for (const ForeignCase& c : ForeignCases()) {
    SCOPED_TRACE(c.name);
    Folders folders;
    const SettingsFile settings(folders.data / "settings.ini");
    c.arrange(settings.Path(), folders.elsewhere);
    const auto before = Snapshot(folders.root.Path());

    // A start and an exit, as the window does them.
    settings.WriteDefaultSettings();
    EXPECT_EQ(settings.LoadSavedSettings().paypalAccount, "1210");
    EXPECT_EQ(settings.CheckReadable(), c.why);
    // The same reason at the exit, so that the window, which told it at the start, says nothing.
    EXPECT_EQ(settings.SaveSettings({"1200", "1360", "4980", "RE", ""}), c.why);
    EXPECT_EQ(Snapshot(folders.root.Path()), before);
  }
}

TEST(OwnFileTest, TheRulesWritesLeaveAnythingElseAloneForOneReason) {
  for (const ForeignCase& c : ForeignCases()) {
    SCOPED_TRACE(c.name);
    Folders folders;
    const RulesFile rules(folders.data / "rules.ini");
    c.arrange(rules.Path(), folders.elsewhere);
    const auto before = Snapshot(folders.root.Path());

    EXPECT_FALSE(rules.CreateIfMissing());
    EXPECT_FALSE(rules.HasRuleOne());
    EXPECT_TRUE(rules.LoadRules().empty());
    EXPECT_EQ(rules.CheckReadable(), c.why);
    // Even after a Yes to the repair.
    EXPECT_EQ(rules.WriteDefaultRules(), c.why);
    EXPECT_EQ(Snapshot(folders.root.Path()), before);
  }
}

// ---- what is written ----

// The file the module leaves after a first start.
std::string DefaultSettingsFile() {
  TempFolder fresh;
  SettingsFile(fresh / "settings.ini").WriteDefaultSettings();
  return ReadBytes(fresh / "settings.ini");
}

struct OwnCase {
  const char* name;
  Arrange arrange;
  const char* real;  // the written file: its name in the data folder, or a link's target's
};

TEST(OwnFileTest, TheSettingsAreWrittenIntoTheirOwnFileOrALinksTarget) {
  const std::string written = DefaultSettingsFile();
  const std::string cp1252 = ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "settings-cp1252.ini");
  const OwnCase cases[] = {
      {"no file", [](const fs::path&, const fs::path&) {}, "Brisolux/settings.ini"},
      {"an empty file", FileWith(""), "Brisolux/settings.ini"},
      {"blank lines only", FileWith("\n \t\r\n"), "Brisolux/settings.ini"},
      {"the file the module wrote", FileWith(written), "Brisolux/settings.ini"},
      {"a file from an 8-bit editor", FileWith(cp1252), "Brisolux/settings.ini"},
      {"the exit section alone",
       FileWith("[" + std::string(settings::kExitSection) + "]\nPaypalkonto=1\n"),
       "Brisolux/settings.ini"},
      {"a link to a settings file", LinkTo("brisolux.ini", written), "anderswo/brisolux.ini"},
      {"a relative link to a link to a settings file",
       [&written](const fs::path& at, const fs::path& elsewhere) {
         ASSERT_TRUE(WriteBytes(elsewhere / "brisolux.ini", written));
         fs::create_symlink("brisolux.ini", elsewhere / "aktuell.ini");
         fs::create_symlink("../anderswo/aktuell.ini", at);
       },
       "anderswo/brisolux.ini"},
  };
  for (const OwnCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folders folders;
    const SettingsFile settings(folders.data / "settings.ini");
    c.arrange(settings.Path(), folders.elsewhere);
    const bool linked = fs::is_symlink(settings.Path());
    const fs::path link = linked ? fs::read_symlink(settings.Path()) : fs::path();
    const fs::path real = folders.root / c.real;

    settings.WriteDefaultSettings();
    EXPECT_TRUE(fs::is_regular_file(real));
    const UserSettings user = settings.ReadUserSettings();
    EXPECT_FALSE(settings.CheckReadable());
    EXPECT_FALSE(settings.SaveSettings({"1200", "1360", "4980", "RE", ""}));

    EXPECT_EQ(settings.LoadSavedSettings().feeAccount, "4980");
    EXPECT_EQ(settings.LoadSavedSettings().lastRange, "RE");
    EXPECT_NE(ReadBytes(real).find("Letzter Belegkreis=RE"), std::string::npos);
    const UserSettings userAfter = settings.ReadUserSettings();
    EXPECT_EQ(userAfter.dateColumn, user.dateColumn);
    EXPECT_EQ(userAfter.splitRevenueText, user.splitRevenueText);
    EXPECT_EQ(userAfter.caseCriteria, user.caseCriteria);
    ASSERT_EQ(fs::is_symlink(settings.Path()), linked) << "the link was replaced";
    if (linked) {
      EXPECT_EQ(fs::read_symlink(settings.Path()), link);
    }
    // Nothing but the file, or the link, and its targets.
    for (const auto& entry : fs::recursive_directory_iterator(folders.root.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "settings.ini" || name == "brisolux.ini" || name == "aktuell.ini" ||
                  name == "Brisolux" || name == "anderswo")
          << "left behind: " << entry.path();
    }
  }
}

// The target of a link is someone's file: written, it keeps its owner, group and mode. Only root
// may give a file to another user, so elsewhere the owner is the writer's own.
TEST(OwnFileTest, ALinksTargetKeepsItsOwnerAndMode) {
  Folders folders;
  const fs::path target = folders.elsewhere / "brisolux.ini";
  const RulesFile rules(folders.data / "rules.ini");
  ASSERT_TRUE(WriteBytes(target, "[" + kRules + "]\n2=verkauf|8400|\n"));
  fs::create_symlink(target, rules.Path());
  ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
  const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
  const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
  ASSERT_EQ(::chown(target.c_str(), owner, group), 0);

  EXPECT_FALSE(rules.CreateIfMissing());
  EXPECT_FALSE(rules.HasRuleOne());
  EXPECT_FALSE(rules.CheckReadable());
  EXPECT_FALSE(rules.WriteDefaultRules());

  EXPECT_EQ(rules.LoadRules(), (std::vector<std::string>{"01|kauf|3400|", "02|verkauf|8400|"}));
  EXPECT_EQ(fs::read_symlink(rules.Path()), target);
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_EQ(after.st_gid, group);
}

TEST(OwnFileTest, AMissingOrEmptyRulesFileGetsTheDefaultRules) {
  const std::string rulesFile = "[" + kRules + "]\n1=kauf|3400|\n2=verkauf|8400|\n";
  Folders folders;
  const RulesFile rules(folders.data / "rules.ini");
  EXPECT_TRUE(rules.CreateIfMissing());
  EXPECT_EQ(ReadBytes(rules.Path()), rulesFile);

  ASSERT_TRUE(WriteBytes(rules.Path(), ""));
  EXPECT_FALSE(rules.CreateIfMissing());
  EXPECT_FALSE(rules.CheckReadable());
  EXPECT_FALSE(rules.WriteDefaultRules());
  EXPECT_EQ(ReadBytes(rules.Path()), rulesFile);
}

// The way out the user is offered: the reset deletes the link, never what it points at, and
// writes a settings file of its own in its place.
TEST(OwnFileTest, ResetReplacesALinkWithANewFileAndLeavesItsTargetAlone) {
  const std::string profile = "# ~/.profile\nexport PATH=\"$HOME/bin:$PATH\"\n";
  Folders folders;
  const SettingsFile settings(folders.data / "settings.ini");
  LinkTo(".profile", profile)(settings.Path(), folders.elsewhere);
  ASSERT_EQ(settings.CheckReadable(), ConfigFault::ForeignText);

  EXPECT_TRUE(settings.ResetToDefaults());
  EXPECT_FALSE(fs::is_symlink(settings.Path()));
  EXPECT_EQ(ReadBytes(settings.Path()), DefaultSettingsFile());
  EXPECT_EQ(ReadBytes(folders.elsewhere / ".profile"), profile);
  EXPECT_FALSE(settings.CheckReadable());
}

}  // namespace
