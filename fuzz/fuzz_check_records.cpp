// brisolux-cli's check and records on the same statement, without a host: what check passes,
// records turns into record lines, every one of which quorva's record parser takes; what check
// fails, records refuses; a statement check cannot read, records cannot either. The settings are
// the window's first-start files with rules for sales and purchases.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "RecordParser.h"
#include "cli/CliRun.h"
#include "config/IniFile.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "host/HostLocator.h"

namespace {

// No host runs: check works without books, records against placeholder books.
class NoHost : public HostLocator {
 public:
  bool IsInstalled() override { return false; }
  bool IsRunning() override { return false; }
  std::unique_ptr<Host> Attach() override {
    std::abort();  // never asked: no host runs
  }
};

// The accounts the settings and rules below can put into a record line, and the range given.
const RecordContext& Books() {
  static const RecordContext books = [] {
    RecordContext context;
    context.accounts = {1210, 1360, 4970, 3400, 8400};
    context.ranges.insert("RE");
    return context;
  }();
  return books;
}

// The settings folder and the statement, in a folder of their own, removed at exit.
struct Files {
  Files() {
    char name[] = "/tmp/fuzz_check_records.XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    folder = name;
    statement = folder / "statement.csv";
    SettingsFile(folder / "settings.ini").WriteDefaultSettings();
    FUZZ_CHECK(WriteIniStrings(folder / "rules.ini", rules::kSection,
                               {{"1", "verkauf|8400|"}, {"2", "kauf|3400|"}}));
  }
  ~Files() {
    std::error_code ignored;  // a leftover folder in /tmp is all that a failure leaves
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::filesystem::path statement;
};

struct Run {
  int status = 0;
  std::string out, err;
};

Run RunCommand(const std::vector<std::string>& words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  Run run;
  run.status = RunCli(
      args, [](std::optional<int>) { return std::make_unique<NoHost>(); }, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

[[noreturn]] void Disagree(const char* what, const Run& check, const Run& records) {
  std::fprintf(stderr, "%s\ncheck %d:\n%s%s\nrecords %d:\n%s%s\n", what, check.status,
               check.out.c_str(), check.err.c_str(), records.status, records.out.c_str(),
               records.err.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Files files;
  {
    std::ofstream out(files.statement, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
  }
  const std::string statement = files.statement.string(), settings = files.folder.string();
  const Run check = RunCommand({"check", statement, "--format", "csv", "--settings", settings});
  const Run records = RunCommand(
      {"records", statement, "--range", "RE", "--today", "14.03.2012", "--settings", settings});
  switch (check.status) {
    case cli_exit::kOk:
      if (records.status == cli_exit::kNothingPosted) return 0;
      if (records.status != cli_exit::kOk)
        Disagree("check passes, records refuses", check, records);
      break;
    case cli_exit::kFailed:
      if (records.status != cli_exit::kFailed) Disagree("check fails, records not", check, records);
      return 0;
    default:
      if (records.status != check.status) Disagree("the statement reads apart", check, records);
      return 0;
  }
  // The batch and the line feed records ends it with.
  FUZZ_CHECK(!records.out.empty() && records.out.back() == '\n');
  const std::string_view batch(records.out.data(), records.out.size() - 1);
  const ParseResult parsed = ParseRecords(batch, Books());
  if (const auto* refusal = std::get_if<host_errors::Refusal>(&parsed)) {
    std::fprintf(stderr, "quorva refuses line %zu, field %d: error %d\n", refusal->line,
                 refusal->field, refusal->number);
    Disagree("check passes, quorva refuses the records", check, records);
  }
  return 0;
}
