#pragma once

#include <ostream>
#include <string_view>
#include <vector>

class HostLocator;

// The exit statuses of brisolux-cli.
namespace cli_exit {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // a row fails the check, or the posting run refused
inline constexpr int kUsage = 2;   // a usage, settings-folder or statement-file error
inline constexpr int kNoHost = 3;  // no host to post to, or a host call failed
}  // namespace cli_exit

// brisolux-cli with its arguments (without the program's name): the window's logic driven by a
// terminal screen and plain fields. host finds the running host; it is never started. Results
// go to out, messages to err.
int RunCli(const std::vector<std::string_view>& args, HostLocator& host, std::ostream& out,
           std::ostream& err);
