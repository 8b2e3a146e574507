#pragma once

#include <QDBusConnection>

#include "host/HostLocator.h"
#include "host/dbus/DbusHost.h"

// Finds the host on a D-Bus bus (the session bus in the program, a private bus in tests).
// "Installed": Quorva.Document is activatable or owned; "running": it is owned. Neither question
// starts the host; a bus that fails to answer counts as "no".
class DbusHostLocator : public HostLocator {
 public:
  explicit DbusHostLocator(QDBusConnection bus = QDBusConnection::sessionBus(),
                           HostTimeouts timeouts = {});

  bool IsInstalled() override;
  bool IsRunning() override;
  std::unique_ptr<Host> Attach() override;  // a DbusHost; throws HostError

 private:
  QDBusConnection bus_;
  HostTimeouts timeouts_;  // of the hosts it attaches to
};
