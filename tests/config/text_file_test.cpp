#include "config/TextFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
