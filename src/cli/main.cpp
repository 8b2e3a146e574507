// brisolux-cli: the window's job from a terminal or a scheduled job. Qt appears here only for
// the D-Bus client (QtCore and QtDBus, no widgets, no display).
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "cli/BusThread.h"
#include "cli/CliRun.h"
#include "cli/Interruption.h"
#include "cli/RunHeap.h"
#include "host/dbus/DbusHostLocator.h"

namespace {

std::terminate_handler previousTerminate = nullptr;

bool EndedByBadAlloc() {
  const std::exception_ptr failure = std::current_exception();
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;  // the previous handler tells it
  }
}

// Memory ran out where no caller could say so (in a destructor, or through Qt's code): said with
// no memory needed, and the run ends with the status it would have had. Any other failure ends
// as it would without this handler.
[[noreturn]] void OnTerminate() {
  if (EndedByBadAlloc()) {
    constexpr std::string_view kText = "brisolux-cli: Nicht genug Arbeitsspeicher.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kText.data(), kText.size());
    _exit(cli_exit::kOutOfMemory);
  }
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeapForOneRun();
  previousTerminate = std::set_terminate(OnTerminate);
  InstallInterruptHandler();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // The bus connection wants an application object.
  QCoreApplication application(argc, argv);
  const FindHost findHost = [](std::optional<int> timeoutSeconds) {
    const HostTimeouts timeouts =
        timeoutSeconds ? HostTimeouts::Every(*timeoutSeconds * 1000) : HostTimeouts{};
    EnsureBusThreadCanStart();
    return std::make_unique<DbusHostLocator>(QDBusConnection::sessionBus(), timeouts);
  };
  return RunCli(args, findHost, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
