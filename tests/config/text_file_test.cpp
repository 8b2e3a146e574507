#include "config/TextFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/ConfigFault.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended and been reaped: no process runs under it now.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A write killed midway leaves "<name>.tmp-<pid>-<n>". The next write to the same file removes
// such files of processes that have ended, and nothing else.
TEST(ReplaceFileAtomically, RemovesTheTemporariesOfEndedWritersOnly) {
  TempFolder folder;
  const std::string ended = std::to_string(EndedProcessId());
  const std::string running = std::to_string(::getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"settings.ini.tmp-" + ended + "-0", true},
      {"settings.ini.tmp-" + ended + "-17", true},
      {"settings.ini.tmp-" + running + "-0", false},  // its writer may still be at work
      {"rules.ini.tmp-" + ended + "-0", false},       // another file's
      {"settings.ini.tmp-" + ended, false},           // not a name this writer gives
      {"settings.ini.tmp-" + ended + "-x", false},
      {"settings.ini.tmp--0", false},
      {"settings.ini.tmp-0-0", false},
      {"settings.ini.bak", false},
  };
  for (const Case& c : cases) ASSERT_TRUE(WriteBytes(folder / c.name, "half a file"));
  ASSERT_TRUE(fs::create_directory(folder / ("settings.ini.tmp-" + ended + "-99")));

  std::error_code error;
  ASSERT_TRUE(ReplaceFileAtomically(folder / "settings.ini", "[a]\nb=c\n", error))
      << error.message();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(folder / ("settings.ini.tmp-" + ended + "-99")))
      << "only files are removed";
  EXPECT_EQ(ReadBytes(folder / "settings.ini"), "[a]\nb=c\n");
}

// Through a symbolic link the write goes to the file it points at, and only to a file: a link to
// nothing does not create one wherever it points.
TEST(ReplaceFileAtomically, WritesALinksTargetOnlyWhenItIsAFile) {
  struct Case {
    const char* name;
    const char* target;  // what the link points at, in the folder
    bool makeFile, makeFolder;
    std::error_code why;
  };
  const Case cases[] = {
      {"a file", "echt.ini", true, false, {}},
      {"nothing", "fehlt.ini", false, false, ConfigFault::DanglingLink},
      {"a folder", "ordner", false, true, std::make_error_code(std::errc::is_a_directory)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.makeFile) {
      ASSERT_TRUE(WriteBytes(folder / c.target, "[a]\nb=alt\n"));
    }
    if (c.makeFolder) {
      ASSERT_TRUE(fs::create_directory(folder / c.target));
    }
    fs::create_symlink(c.target, folder / "settings.ini");

    std::error_code error;
    EXPECT_EQ(ReplaceFileAtomically(folder / "settings.ini", "[a]\nb=neu\n", error), !c.why);
    EXPECT_EQ(error, c.why);
    EXPECT_EQ(fs::read_symlink(folder / "settings.ini"), c.target);
    EXPECT_EQ(fs::exists(folder / c.target), c.makeFile || c.makeFolder);
    if (c.makeFile) {
      EXPECT_EQ(ReadBytes(folder / c.target), "[a]\nb=neu\n");
    }
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(folder / "settings.ini", bytes, error),
              c.why ? FileRead::Unreadable : FileRead::Ok);
    EXPECT_EQ(error, c.why);
  }
}

}  // namespace
