// brisolux-cli: the window's job from a terminal or a scheduled job. Qt appears here only for
// the D-Bus client (QtCore and QtDBus, no widgets, no display).
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CliRun.h"
#include "cli/RunHeap.h"
#include "host/dbus/DbusHostLocator.h"

int main(int argc, char** argv) {
  PrepareHeapForOneRun();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // The bus connection wants an application object.
  QCoreApplication application(argc, argv);
  const FindHost findHost = [](std::optional<int> timeoutSeconds) {
    const HostTimeouts timeouts =
        timeoutSeconds ? HostTimeouts::Every(*timeoutSeconds * 1000) : HostTimeouts{};
    return std::make_unique<DbusHostLocator>(QDBusConnection::sessionBus(), timeouts);
  };
  return RunCli(args, findHost, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
