// brisolux-cli's argument parser on any arguments (the input cut at NUL bytes, as argv is): every
// call ends in exactly one of a run, a help, a folder to write the defaults into, or an error; the
// options of a run keep the rules of their command; and the options, written out again as arguments
// in the other spelling
// ("--name value" for "--name=value" and back) and in another order, parse to the same run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "cli/CliOptions.h"
#include "text/Text.h"

namespace {

std::vector<std::string_view> SplitAtNul(std::string_view input) {
  std::vector<std::string_view> args;
  while (!input.empty()) {
    const std::size_t nul = std::min(input.find('\0'), input.size());
    args.push_back(input.substr(0, nul));
    input.remove_prefix(std::min(nul + 1, input.size()));
  }
  return args;
}

std::string_view CommandName(CliCommand command) {
  return command == CliCommand::Check     ? "check"
         : command == CliCommand::Records ? "records"
                                          : "post";
}

std::string_view FormatName(OutputFormat format) {
  return format == OutputFormat::Text ? "text" : format == OutputFormat::Csv ? "csv" : "json";
}

bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

// The arguments that ask for options again. A value that starts with "--" can only follow '='.
std::vector<std::string> WrittenOut(const CliOptions& options, bool splitValues,
                                    bool statementLast) {
  std::vector<std::string> args{std::string(CommandName(options.command))};
  if (!statementLast) args.push_back(options.statement);
  const auto add = [&](std::string_view name, std::string_view value) {
    if (splitValues && !value.starts_with("--")) {
      args.emplace_back(name);
      args.emplace_back(value);
    } else {
      args.push_back(std::string(name) + "=" + std::string(value));
    }
  };
  if (options.command == CliCommand::Check) add("--format", FormatName(options.format));
  if (options.range) add("--range", *options.range);
  if (options.today) add("--today", *options.today);
  if (options.settings) add("--settings", options.settings->native());
  if (options.rules) add("--rules", options.rules->native());
  if (options.timeoutSeconds) add("--timeout", std::to_string(*options.timeoutSeconds));
  if (options.yes) args.emplace_back("--yes");
  if (options.strictBalance) args.emplace_back("--strict-balance");
  if (statementLast) args.push_back(options.statement);
  return args;
}

bool SameRun(const CliOptions& a, const CliOptions& b) {
  return a.command == b.command && a.statement == b.statement && a.format == b.format &&
         a.range == b.range && a.settings == b.settings && a.rules == b.rules &&
         a.timeoutSeconds == b.timeoutSeconds && a.today == b.today && a.yes == b.yes &&
         a.strictBalance == b.strictBalance;
}

void CheckRun(const CliOptions& options, std::uint8_t choice) {
  FUZZ_CHECK(!options.statement.empty() && !options.statement.starts_with("--"));
  FUZZ_CHECK(options.command == CliCommand::Check || options.format == OutputFormat::Text);
  FUZZ_CHECK(options.command != CliCommand::Check || (!options.range && !options.today));
  FUZZ_CHECK(options.command == CliCommand::Check || !options.strictBalance);
  FUZZ_CHECK(!options.range || !options.range->empty());
  FUZZ_CHECK(!options.today || IsDateText(*options.today));
  FUZZ_CHECK(!options.settings || !options.settings->empty());
  FUZZ_CHECK(!options.rules || !options.rules->empty());
  FUZZ_CHECK(!options.timeoutSeconds ||
             (*options.timeoutSeconds >= 1 && *options.timeoutSeconds <= 24 * 60 * 60));

  const std::vector<std::string> again = WrittenOut(options, choice & 1, choice & 2);
  const ParsedCommandLine reparsed =
      ParseCommandLine(std::vector<std::string_view>(again.begin(), again.end()));
  FUZZ_CHECK(reparsed.options && SameRun(*reparsed.options, options));
}

void CheckHelp(const ParsedCommandLine& parsed) {
  const std::string help = HelpText(parsed.helpCommand);
  if (!parsed.helpCommand) {
    FUZZ_CHECK(help.starts_with("Aufruf: brisolux-cli BEFEHL"));
    return;
  }
  const std::string usage = "Aufruf: brisolux-cli " + std::string(CommandName(*parsed.helpCommand));
  FUZZ_CHECK(help.starts_with(usage) && help.find("--help") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> args = SplitAtNul(input);
  const ParsedCommandLine parsed = ParseCommandLine(args);

  // One outcome only: a run, a help, a folder for the defaults or an error.
  const int outcomes = (parsed.options ? 1 : 0) + (parsed.help ? 1 : 0) +
                       (parsed.initSettings ? 1 : 0) + (parsed.error.empty() ? 0 : 1);
  FUZZ_CHECK(outcomes == 1);
  FUZZ_CHECK(!parsed.helpCommand || parsed.help);
  if (parsed.options) CheckRun(*parsed.options, size > 0 ? data[size - 1] : 0);
  if (parsed.help) CheckHelp(parsed);
  if (parsed.initSettings) FUZZ_CHECK(!parsed.initSettings->empty() && args.size() <= 2);
  // Error messages are whole sentences on stderr.
  if (!parsed.error.empty()) FUZZ_CHECK(parsed.error.ends_with('.'));
  return 0;
}
