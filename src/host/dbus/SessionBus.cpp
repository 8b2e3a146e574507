/*
 * Reports whether Qt's shared session bus connection, opened on first use, is connected.
 */
#include "host/dbus/SessionBus.h"

#include <QDBusConnection>

bool SessionBusAvailable() {
  return QDBusConnection::sessionBus().isConnected();
}
