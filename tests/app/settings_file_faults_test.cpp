// The settings file as users' editors and machines leave it: misread files are never written
// back, failed writes leave the old file whole and say why, a killed write leaves no mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/ImportDlg.h"
#include "app/MemoryFields.h"
#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kUserSectionName(settings::kUserSection);

// The file as the module leaves it after a first start and a first exit.
std::string ModuleWrittenFile() {
  TempFolder fresh;
  SettingsFile settings(fresh / "settings.ini");
  settings.WriteDefaultSettings();
  // No range: the window without a host has none to show.
  EXPECT_FALSE(settings.SaveSettings({"1200", "1360", "4980", "", ""}));
  return ReadBytes(fresh / "settings.ini");
}

// The text with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The main window's logic from construction to the close command, as a start and an exit do.
struct Window {
  explicit Window(const fs::path& folder) : dlg(screen, fields, folder) {}
  ScriptedScreen screen;
  MemoryFields fields;
  CImportDlg dlg;
};

// ---- files that do not read as they were meant ----

std::string RandomBytes(std::size_t size) {
  std::mt19937_64 random(14);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes.data() + i, &word, std::min<std::size_t>(8, size - i));
  }
  return bytes;
}

constexpr const char* kNotTextMessage =
    "Die Datei 'settings.ini' kann nicht gelesen werden: Sie enthält Steuerzeichen wie Nullbytes "
    "und ist keine Textdatei.\n\nWerte, die nicht gelesen werden können, erhalten ihre "
    "Standardwerte. Die Datei wird beim Beenden nicht überschrieben.";

TEST(SettingsFileFaultTest, TenMegabytesOfRandomBytesAreNotRewrittenAtExit) {
  TempFolder folder;
  const std::string random = RandomBytes(10 * 1024 * 1024);
  ASSERT_TRUE(WriteBytes(folder / "settings.ini", random));
  {
    Window window(folder.Path());
    EXPECT_EQ(window.screen.Texts(), std::vector<std::string>{kNotTextMessage});
    EXPECT_EQ(window.dlg.SavedValues().paypalAccount, "1210");
    window.dlg.ShowSavedValues();
    window.fields.paypal = "1200";
    window.dlg.OnCancel();
    // Told once: the exit says nothing more.
    EXPECT_EQ(window.screen.messages.size(), 1u);
  }
  EXPECT_TRUE(ReadBytes(folder / "settings.ini") == random) << "the file was rewritten";
}

TEST(SettingsFileFaultTest, AFileThatIsNotTextIsReportedAndKept) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string utf16 = std::string("\xFF\xFE[\0K\0]\0\r\0\n\0", 12);
  const Case cases[] = {
      {"one NUL in a value", ModuleWrittenFile() + std::string("Paypalkonto=1\0", 14) + "\n"},
      {"UTF-16, as some editors offer to save", utf16},
      {"binary", std::string("\x7F"
                             "ELF\x02\x01\x01\x00",
                             8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "settings.ini", c.bytes));
    Window window(folder.Path());
    window.dlg.ShowSavedValues();
    window.dlg.OnCancel();
    EXPECT_EQ(window.screen.Texts(), std::vector<std::string>{kNotTextMessage});
    EXPECT_EQ(ReadBytes(folder / "settings.ini"), c.bytes);
  }
}

TEST(SettingsFileFaultTest, AFolderInPlaceOfTheFileIsReportedOnce) {
  TempFolder folder;
  fs::create_directory(folder / "settings.ini");
  Window window(folder.Path());
  window.dlg.ShowSavedValues();
  window.dlg.OnCancel();
  EXPECT_EQ(window.screen.Texts(),
            std::vector<std::string>{
                "Die Datei 'settings.ini' kann nicht gelesen werden: An ihrer Stelle steht ein "
                "Ordner.\n\nWerte, die nicht gelesen werden können, erhalten ihre Standardwerte. "
                "Die Datei wird beim Beenden nicht überschrieben."});
  EXPECT_TRUE(fs::is_directory(folder / "settings.ini"));
}

// The smallest changes an editor makes to the file the module wrote, and what the module makes
// of them: the user's settings read as meant, and the exit rewrites its own lines only.
TEST(SettingsFileFaultTest, HandEditedEncodingsKeepTheUsersSettings) {
  const std::string written = ModuleWrittenFile();
  struct Case {
    const char* name;
    std::string from, to;  // one edit of the written file
  };
  const Case cases[] = {
      {"one value retyped by an 8-bit editor", "Split-Erlöse=Erlöse", "Split-Erlöse=Erl\xF6se"},
      {"a byte-order mark, and one 8-bit byte", "[", "\xEF\xBB\xBF["},
      {"windows line ends and a Ctrl-Z", "Paypaldatei Datumsspalte=Datum\n",
       "Paypaldatei Datumsspalte=Datum\x1A\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string edited = Replaced(written, c.from, c.to);
    if (edited.starts_with("\xEF\xBB\xBF")) {
      edited = Replaced(edited, "Split-Erlöse=Erlöse", "Split-Erlöse=Erl\xF6se");
    }
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "settings.ini", edited));
    Window window(folder.Path());
    EXPECT_TRUE(window.screen.messages.empty());
    UserSettings user = window.dlg.Settings().ReadUserSettings();
    EXPECT_EQ(user.dateColumn, "Datum");
    EXPECT_EQ(user.splitRevenueText, "Erlöse");
    // Not the marker "VNot".
    EXPECT_EQ(user.CaseCriteria(settings::kCaseSale), "Status|Abgeschlossen");
    EXPECT_EQ(window.dlg.SavedValues().paypalAccount, "1200");
    EXPECT_EQ(window.dlg.SavedValues().transitAccount, "1360");

    window.dlg.ShowSavedValues();
    window.fields.fee = "4971";
    window.dlg.OnCancel();
    EXPECT_TRUE(window.screen.messages.empty());
    EXPECT_EQ(ReadBytes(folder / "settings.ini"),
              Replaced(edited, "Gebührenkonto=4980", "Gebührenkonto=4971"));
  }
}

// ---- writes that fail ----

// Runs body in a child process, so that it may lose its privileges or get a mount namespace of
// its own; returns what body returned, or "skip: why" when the child could not be set up.
std::string InChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "skip: no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& error) {
      report = std::string("exception: ") + error.what();
    }
    ssize_t ignored = ::write(channel[1], report.data(), report.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
  return report;
}

bool WriteSmallFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// In the child: a mount namespace of its own (in a user namespace when not root), whose mounts
// the rest of the machine never sees. Empty, or why it could not be had.
std::string EnterOwnMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: unshare: ") + std::strerror(errno);
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("skip: unshare: ") + std::strerror(errno);
    }
    WriteSmallFile("/proc/self/setgroups", "deny");
    if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return "skip: no id maps";
    }
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("skip: private mounts: ") + std::strerror(errno);
  }
  return {};
}

// In the child: a small tmpfs over folder.
std::string MountTmpfs(const fs::path& folder, const char* size) {
  const std::string options = std::string("size=") + size;
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("skip: mount tmpfs: ") + std::strerror(errno);
  }
  return {};
}

// Starts the window on folder, changes the fee account in its field, lets fault break the file
// system, closes the window, and reports the messages and whether the file is as before.
std::string CloseWindowAfter(const fs::path& folder, const std::function<std::string()>& fault) {
  Window window(folder);
  const std::string before = ReadBytes(folder / "settings.ini");
  if (before.empty()) return "no settings file at start";
  window.dlg.ShowSavedValues();
  window.fields.fee = "4971";
  if (std::string why = fault(); !why.empty()) return why;
  window.dlg.OnCancel();
  std::string report = ReadBytes(folder / "settings.ini") == before ? "old file whole" : "changed";
  for (const std::string& text : window.screen.Texts()) report += "|" + text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "settings.ini" && entry.path().filename() != "rules.ini") {
      report += "|left behind: " + entry.path().filename().string();
    }
  }
  return report;
}

std::string NotSaved(const std::string& reason) {
  return "old file whole|Die Werte des Fensters wurden nicht in der Datei 'settings.ini' "
         "gespeichert: " +
         reason + "\n\nDie Datei ist unverändert.";
}

#define SKIP_OR_EXPECT_EQ(report, expected)         \
  do {                                              \
    const std::string r = (report);                 \
    if (r.starts_with("skip: ")) GTEST_SKIP() << r; \
    EXPECT_EQ(r, expected);                         \
  } while (false)

TEST(SettingsWriteFaultTest, ReadOnlyFileSystemKeepsTheOldFileAndSaysWhy) {
  TempFolder folder;
  SKIP_OR_EXPECT_EQ(InChild([&]() -> std::string {
                      if (std::string why = EnterOwnMountNamespace(); !why.empty()) return why;
                      if (std::string why = MountTmpfs(folder.Path(), "1m"); !why.empty()) {
                        return why;
                      }
                      return CloseWindowAfter(folder.Path(), [&]() -> std::string {
                        if (::mount(nullptr, folder.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                                    nullptr) != 0) {
                          return std::string("skip: remount: ") + std::strerror(errno);
                        }
                        return {};
                      });
                    }),
                    NotSaved("Das Dateisystem ist schreibgeschützt."));
}

TEST(SettingsWriteFaultTest, FullFileSystemKeepsTheOldFileAndSaysWhy) {
  TempFolder folder;
  SKIP_OR_EXPECT_EQ(InChild([&]() -> std::string {
                      if (std::string why = EnterOwnMountNamespace(); !why.empty()) return why;
                      if (std::string why = MountTmpfs(folder.Path(), "256k"); !why.empty()) {
                        return why;
                      }
                      return CloseWindowAfter(folder.Path(), [&]() -> std::string {
                        // Fill every block that is left.
                        const fs::path filler = folder / "filler";
                        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
                        const std::string block(4096, 'x');
                        while (::write(fd, block.data(), block.size()) > 0) {
                        }
                        const int full = errno;
                        ::close(fd);
                        if (full != ENOSPC) return "filling ended with " + std::to_string(full);
                        fs::rename(filler, folder / "filler.ini");  // not reported as left behind
                        return {};
                      });
                    }),
                    NotSaved("Der Datenträger ist voll.") + "|left behind: filler.ini");
}

TEST(SettingsWriteFaultTest, ReadOnlyFolderKeepsTheOldFileAndSaysWhy) {
  TempFolder folder;
  const fs::path data = folder / "Brisolux";
  fs::create_directory(data);
  SKIP_OR_EXPECT_EQ(InChild([&]() -> std::string {
                      {
                        Window first(data);  // a first start writes the file
                      }
                      // Root may write anywhere: the folder and file are handed to another user,
                      // who runs it.
                      constexpr uid_t kNobody = 65534;
                      if (::geteuid() == 0) {
                        if (::chmod(folder.Path().c_str(), 0755) != 0 ||
                            ::chown(data.c_str(), kNobody, kNobody) != 0 ||
                            ::chown((data / "settings.ini").c_str(), kNobody, kNobody) != 0 ||
                            ::chown((data / "rules.ini").c_str(), kNobody, kNobody) != 0 ||
                            ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                          return std::string("skip: cannot become another user: ") +
                                 std::strerror(errno);
                        }
                      }
                      return CloseWindowAfter(data, [&]() -> std::string {
                        if (::chmod(data.c_str(), 0555) != 0)
                          return std::string("chmod: ") + std::strerror(errno);
                        return {};
                      });
                    }),
                    NotSaved("Zugriff verweigert."));
  fs::permissions(data, fs::perms::owner_all);
}

// A line break in a value (a statement path may hold one) cannot be stored; the other values are.
TEST(SettingsWriteFaultTest, AValueWithALineBreakIsLeftOutAndNamed) {
  TempFolder folder;
  Window window(folder.Path());
  window.dlg.ShowSavedValues();
  window.fields.statementPath = "/tmp/a\nb.csv";
  window.fields.fee = "4971";
  window.dlg.OnCancel();
  EXPECT_EQ(window.screen.Texts(),
            std::vector<std::string>{
                "Ein Wert des Fensters wurde nicht in der Datei 'settings.ini' gespeichert, weil "
                "er einen Zeilenumbruch enthält. Die übrigen Werte wurden gespeichert."});
  EXPECT_EQ(window.dlg.Settings().LoadSavedSettings().feeAccount, "4971");
}

// ---- a write killed half-way ----

// The child saves two versions of a large file by turns until it is killed: whenever that
// happens, even in the middle of a write, the file is one of the two, never a part or a mix.
TEST(SettingsWriteFaultTest, KilledInTheMiddleOfAWriteLeavesTheOldOrTheNewFile) {
  TempFolder folder;
  const fs::path path = folder / "settings.ini";
  SettingsFile settings(path);
  // A large user value makes every write take long enough to be cut.
  ASSERT_TRUE(WriteBytes(path, "[" + kUserSectionName + "]\nPaypaldatei Buchungstextspalten=" +
                                   std::string(1 << 20, 'x') + "\n"));
  const ExitValues first{"1111", "2222", "3333", "A", ""};
  const ExitValues second{"4444", "5555", "6666", "B", ""};
  const auto start = std::chrono::steady_clock::now();
  ASSERT_FALSE(settings.SaveSettings(first));
  const std::string firstFile = ReadBytes(path);
  ASSERT_FALSE(settings.SaveSettings(second));
  const std::string secondFile = ReadBytes(path);
  // The kills spread over two writes, however fast this machine writes.
  const auto twoWrites = std::chrono::steady_clock::now() - start;

  int firsts = 0, seconds = 0, inTheMiddle = 0, rounds = 0;
  for (; rounds < 200 && inTheMiddle < 4; ++rounds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      for (bool started = false;; started = true) {
        settings.SaveSettings(first);
        if (!started) (void)!::write(ready[1], "r", 1);
        settings.SaveSettings(second);
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(twoWrites * (rounds % 8) / 8);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string now = ReadBytes(path);
    ASSERT_TRUE(now == firstFile || now == secondFile)
        << "round " << rounds << ": a file of " << now.size() << " bytes, neither version";
    (now == firstFile ? firsts : seconds) += 1;
    // A temporary file left behind: the kill came between its creation and the rename. It never
    // takes the file's place, and the next write removes it.
    const auto others = [&] {
      std::string names;
      for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path() != path) names += entry.path().filename().string() + " ";
      return names;
    };
    inTheMiddle += others().empty() ? 0 : 1;
    // The other version, so that the save writes (an unchanged file is not written again).
    ASSERT_FALSE(settings.SaveSettings(now == firstFile ? second : first));
    ASSERT_EQ(others(), "") << "round " << rounds << " (child " << child
                            << "): a temporary outlived the next write";
  }
  std::printf("%d kills, %d in the middle of a write: %d times the first version, %d the second\n",
              rounds, inTheMiddle, firsts, seconds);
  EXPECT_GT(inTheMiddle, 0) << "no kill landed in the middle of a write";
}

}  // namespace
