#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of brisolux-cli: one command, the statement, and the options.
enum class CliCommand { Check, Records, Post };
enum class OutputFormat { Text, Csv, Json };

struct CliOptions {
  CliCommand command = CliCommand::Check;
  std::string statement;
  OutputFormat format = OutputFormat::Text;
  std::optional<std::string> range;
  // A folder with settings.ini and rules.ini, or a settings file; none: the module's data folder.
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> rules;  // instead of rules.ini beside the settings
  std::optional<std::string> today;            // dd.mm.yyyy, field 2 of each record
  bool yes = false;                            // answers the window's Yes/No questions with Yes
  bool strictBalance = false;  // check: a difference from PayPal's own balance is exit status 5
  // How long a host call may take before the run gives up on it; none: the client's own bounds.
  std::optional<int> timeoutSeconds;
};

// What the arguments ask for: a run, the help of one command (or of all), the default files
// written into a folder, or nothing but an error to report.
struct ParsedCommandLine {
  std::optional<CliOptions> options;
  std::optional<std::filesystem::path> initSettings;
  bool help = false;
  std::optional<CliCommand> helpCommand;  // none: the overview
  std::string error;                      // set when neither options nor help
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The help text of a command, or the overview of them all.
std::string HelpText(std::optional<CliCommand> command);
