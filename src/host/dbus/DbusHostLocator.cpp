/*
 * Asks the bus daemon who owns or could start the host's name, and binds a DbusHost to the
 * connection that owns it now. IsInstalled falls back on IsRunning, since a host started by hand
 * can own the name without being activatable. Attach looks the owner up itself, so neither
 * question has to be asked first.
 */
#include "host/dbus/DbusHostLocator.h"

#include <QDBusConnectionInterface>

#include "contract/BusNames.h"
#include "host/dbus/DbusHost.h"

using contract::kBusName;

DbusHostLocator::DbusHostLocator(QDBusConnection bus, HostTimeouts timeouts)
    : bus_(std::move(bus)), timeouts_(timeouts) {}

bool DbusHostLocator::IsInstalled() {
  QDBusConnectionInterface* daemon = bus_.interface();
  if (!daemon) return false;
  const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
  if (activatable.isValid() && activatable.value().contains(kBusName)) return true;
  return IsRunning();
}

bool DbusHostLocator::IsRunning() {
  QDBusConnectionInterface* daemon = bus_.interface();
  if (!daemon) return false;
  const QDBusReply<bool> owned = daemon->isServiceRegistered(kBusName);
  return owned.isValid() && owned.value();
}

std::unique_ptr<Host> DbusHostLocator::Attach() {
  QDBusConnectionInterface* daemon = bus_.interface();
  if (!daemon) throw HostError(bus_.lastError().message().toStdString());
  // The owner's unique name is not passed on to a successor: after the host restarts, a new Attach
  // is needed.
  const QDBusReply<QString> owner = daemon->serviceOwner(kBusName);
  if (!owner.isValid()) throw HostError(owner.error().message().toStdString());
  return std::make_unique<DbusHost>(bus_, owner.value(),
                                    DbusHost::BatchRoute::FileWhereThePeerTakesOne, timeouts_);
}
