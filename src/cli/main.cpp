// brisolux-cli: the window's job from a terminal or a scheduled job. Qt appears here only for
// the D-Bus client (QtCore and QtDBus, no widgets, no display).
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CliRun.h"
#include "host/dbus/DbusHostLocator.h"

namespace {
// Blocks up to this size come from the heap that freed blocks go back to.
constexpr int kKeptBlockBytes = 32 << 20;
}  // namespace

int main(int argc, char** argv) {
  // One short run: a large block freed is kept for the next one instead of being given back and
  // faulted in afresh, as a statement's worth of temporary lists would be, list after list.
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, 2 * kKeptBlockBytes);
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
