#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

class HostLocator;

// The exit statuses of brisolux-cli.
namespace cli_exit {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // a row fails the check, or a row or the host refused the batch
inline constexpr int kUsage = 2;   // a usage, settings or statement-file error
inline constexpr int kNoHost = 3;  // no host to post to, or it failed or fell silent during the run
inline constexpr int kNothingPosted = 4;  // post or records found no row to post
// check --strict-balance: the books and PayPal's own balance differ
inline constexpr int kBalanceDiffers = 5;
// out of memory (or address space under a limit), or no thread for the bus connection
inline constexpr int kOutOfMemory = 6;
}  // namespace cli_exit

// What a FindHost throws when it cannot start the thread its bus connection needs; what() says
// why.
class BusThreadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the running host; timeoutSeconds: how long each of its answers may take (none: the
// client's own bounds).
using FindHost = std::function<std::unique_ptr<HostLocator>(std::optional<int> timeoutSeconds)>;

// brisolux-cli with its arguments (without the program's name): the window's logic driven by a
// terminal screen and plain fields. findHost finds the running host; it is never started. Out of
// memory, or without the bus connection's thread, the run ends with a message and kOutOfMemory.
// Results go to out, messages to err; progressOnTerminal: err is a terminal, where long runs
// show their progress.
int RunCli(const std::vector<std::string_view>& args, const FindHost& findHost, std::ostream& out,
           std::ostream& err, bool progressOnTerminal = false);
