// quorva's command line on any sequence of commands against one folder of its own: each command's
// exit status agrees with what it wrote (usage on 2, a message on 1, no message on 0), a refused
// path leaves the folder as it was, `show` prints one clean line per record with its kind's
// number of fields, and register and unregister leave the service file there or gone.
//
// The input holds up to kMaxCommands commands cut at 0x1E, each cut into arguments at NUL bytes.
// A '/' in an argument becomes '_', so every path names something in the folder, and `serve` is
// skipped, as it would serve until the bus goes away.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Cli.h"
#include "FuzzCheck.h"
#include "ServiceFile.h"
#include "contract/ForbiddenChars.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxCommands = 6;
constexpr std::string_view kUsageEnd = "Fields of `show` lines are separated by tabs.\n";

// The folder the commands work in; it is also HOME and XDG_DATA_HOME, so register and unregister
// write the service file there too.
class Sandbox {
 public:
  Sandbox() {
    fs::path base = fs::temp_directory_path();
    if (fs::is_directory("/dev/shm")) base = "/dev/shm";
    folder_ = base / ("brisolux-fuzz-quorva-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  ~Sandbox() {
    std::error_code ignored;  // nothing left to report to at exit
    fs::remove_all(folder_, ignored);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const fs::path& Folder() const { return folder_; }

  void Empty() const {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
  }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      names.insert(entry.path().string());
    return names;
  }

 private:
  fs::path folder_;
};

const Sandbox& TheSandbox() {
  static const Sandbox sandbox;
  return sandbox;
}

std::vector<std::vector<std::string>> Commands(std::string_view input) {
  std::vector<std::vector<std::string>> commands;
  while (!input.empty() && commands.size() < kMaxCommands) {
    const std::size_t end = std::min(input.find('\x1E'), input.size());
    std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    std::vector<std::string> args;
    while (!line.empty()) {
      const std::size_t nul = std::min(line.find('\0'), line.size());
      std::string arg(line.substr(0, nul));
      std::replace(arg.begin(), arg.end(), '/', '_');
      args.push_back(std::move(arg));
      line.remove_prefix(std::min(nul + 1, line.size()));
    }
    commands.push_back(std::move(args));
  }
  return commands;
}

struct Outcome {
  int status = 0;
  std::string out, err;
};

Outcome Run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const fs::path before = fs::current_path();
  fs::current_path(TheSandbox().Folder());
  const int status = RunCli(args, "/usr/bin/quorva", out, err);
  fs::current_path(before);
  return {status, out.str(), err.str()};
}

std::size_t FieldsOfShow(std::string_view what) {
  if (what == "accounts") return 5;
  if (what == "ranges") return 2;
  if (what == "debtors") return 25;
  if (what == "batches") return 9;
  if (what == "codes") return 4;
  return 1;  // batch, journal: a stored line, its tabs escaped
}

// Every record one line, clean for a terminal, with the kind's fields.
void CheckShown(std::string_view what, std::string_view shown) {
  FUZZ_CHECK(shown.empty() || shown.back() == '\n');
  while (!shown.empty()) {
    const std::string_view line = shown.substr(0, shown.find('\n'));
    shown.remove_prefix(line.size() + 1);
    const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    FUZZ_CHECK(tabs + 1 == FieldsOfShow(what));
    std::string withoutTabs(line);
    std::erase(withoutTabs, '\t');
    FUZZ_CHECK(!forbidden_chars::FindForbiddenChar(withoutTabs));
  }
}

void CheckOutcome(const std::vector<std::string>& args, const Outcome& outcome,
                  const std::set<std::string>& listingBefore) {
  FUZZ_CHECK(outcome.status == 0 || outcome.status == kExitFailure || outcome.status == kExitUsage);
  if (outcome.status == 0) FUZZ_CHECK(outcome.err.empty());
  if (outcome.status != 0) FUZZ_CHECK(outcome.err.starts_with("quorva: "));
  if (outcome.status == kExitUsage) {
    FUZZ_CHECK(outcome.out.empty() && outcome.err.ends_with(kUsageEnd));
  }
  // A path is refused before anything is created or written.
  if (outcome.err.starts_with("quorva: refusing the path")) {
    FUZZ_CHECK(outcome.status == kExitFailure && TheSandbox().Listing() == listingBefore);
  }
  if (outcome.status != 0 || args.empty()) return;
  if (args[0] == "show") CheckShown(args[1], outcome.out);
  const fs::path serviceFile = service_file::FilePath(TheSandbox().Folder() / "dbus-1/services");
  if (args[0] == "register") FUZZ_CHECK(fs::is_regular_file(serviceFile));
  if (args[0] == "unregister") FUZZ_CHECK(!fs::exists(serviceFile));
}

}  // namespace

// Crash files go where the run started, not into the folder the commands work in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return 0;
  }
  static std::string prefix = "-artifact_prefix=" + fs::current_path().string() + "/";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.push_back(prefix.data());
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Sandbox& sandbox = TheSandbox();
  for (const auto& args : Commands(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (!args.empty() && args[0] == "serve" && args.size() == 2) continue;
    const std::set<std::string> listing = sandbox.Listing();
    CheckOutcome(args, Run(args), listing);
  }
  sandbox.Empty();
  return 0;
}
