#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "config/DataFolder.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppDataFolderTest, XdgConfigHomeFirstThenHomeConfig) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/conf");
    ScopedEnv home("HOME", "/home/anna");
    EXPECT_EQ(AppDataFolder(), fs::path("/srv/conf"));
  }
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relativ/conf"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
    ScopedEnv home("HOME", "/home/anna");
    EXPECT_EQ(AppDataFolder(), fs::path("/home/anna/.config"));
  }
}

TEST(AppDataFolderTest, WithoutHomeTheUsersEntryGivesTheHomeFolder) {
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(AppDataFolder(), fs::path(entry->pw_dir) / ".config");
}

TEST(CreateDataFolderTest, FirstStartCreatesAllLevels) {
  TempFolder folder;
  fs::path appData = folder / "config";  // created too, as the platform's folder would be
  fs::path expected = appData / "Velmora" / "module" / "Brisolux";
  EXPECT_EQ(CreateDataFolder(appData), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  // Second start: the levels exist, which counts as success.
  EXPECT_EQ(CreateDataFolder(appData), expected);
  EXPECT_TRUE(fs::is_directory(expected));
}

TEST(CreateDataFolderTest, EmptyAppDataGivesEmptyAndCreatesNothing) {
  TempFolder folder;
  fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  EXPECT_EQ(CreateDataFolder(fs::path()), fs::path());
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  fs::current_path(before);
}

// A level that cannot be created ends the walk and is the DataFolder. As root no folder refuses
// us, so a plain file stands in the way instead: the level named like it counts as existing (the
// platform reports "already exists" for a file, too), and the level below it cannot be created.
struct BlockedCase {
  const char* name;
  fs::path file;      // relative to appData
  fs::path expected;  // relative to appData
};

void PrintTo(const BlockedCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockedLevelTest : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedLevelTest, EndsTheWalkAtTheFailingLevel) {
  TempFolder folder;
  fs::path appData = folder / "config";
  fs::create_directories((appData / GetParam().file).parent_path());
  WriteBytes(appData / GetParam().file, "kein Ordner");
  EXPECT_EQ(CreateDataFolder(appData), appData / GetParam().expected);
  EXPECT_TRUE(fs::is_regular_file(appData / GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Levels, BlockedLevelTest,
                         ::testing::Values(BlockedCase{"Velmora", "Velmora", "Velmora/module"},
                                           BlockedCase{"Module", "Velmora/module",
                                                       "Velmora/module/Brisolux"},
                                           BlockedCase{"Brisolux", "Velmora/module/Brisolux",
                                                       "Velmora/module/Brisolux"}));

TEST(CreateDataFolderTest, AppDataThatIsAFileStopsAtTheFirstLevel) {
  TempFolder folder;
  fs::path appData = folder / "config";
  WriteBytes(appData, "kein Ordner");
  EXPECT_EQ(CreateDataFolder(appData), appData / "Velmora");
  EXPECT_TRUE(fs::is_regular_file(appData));
}

}  // namespace
