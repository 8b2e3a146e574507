#include "Server.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <climits>
#include <iostream>
#include <optional>

#include "Books.h"
#include "BooksFailure.h"
#include "BusObject.h"
#include "HostService.h"
#include "QuorvaAdaptors.h"
#include "ServiceFile.h"
#include "TextChecks.h"
#include "contract/BusNames.h"

#include <dbus/dbus.h>

using contract::kBooksPath;
using contract::kBusName;
using contract::kDocumentPath;

namespace {

// libdbus stops reading a connection while the messages it has received and not yet freed exceed
// its "max received size" (63 MB by default), and starts again when they are freed. Qt D-Bus reads
// on its own thread but frees a call's message on the thread of the called object, and a socket
// notifier cannot be switched on from another thread: one message of 63 MB or more stopped the
// host's reading for good while it kept its bus name. The connection must therefore never pause;
// the bus daemon's limit on a message (128 MiB at most) bounds what one call can bring, and the
// host refuses an oversize batch text before converting it (host_limits::kMaxBatchBytes).
void NeverPauseReading(QDBusConnection& bus) {
  auto* connection = static_cast<DBusConnection*>(bus.internalPointer());
  dbus_connection_set_max_received_size(connection, LONG_MAX);
}

}  // namespace

Server::Server(HostService& service) : service_(service) {}

bool Server::Start(QString& message) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    message = "cannot connect to the D-Bus session bus: " + bus.lastError().message();
    return false;
  }
  NeverPauseReading(bus);
  // The adaptors themselves are registered, with their public slots alone: the contract's
  // methods. Registered with ExportAdaptors, Qt would also let org.freedesktop.DBus.Properties
  // read and set the adaptors' QObject properties (objectName). Qt still hands each call's context
  // to the adaptor's parent, the BusObject.
  auto* document = new DocumentAdaptor(new BusObject(this, service_));
  auto* books = new BooksAdaptor(new BusObject(this, service_));
  if (!bus.registerObject(kDocumentPath, document, QDBusConnection::ExportAllSlots) ||
      !bus.registerObject(kBooksPath, books, QDBusConnection::ExportAllSlots)) {
    message = "cannot export the host objects on the bus";
    return false;
  }

  // Qt D-Bus does not end the program when the bus goes away: its local Disconnected signal
  // does, so that a host on a private test bus never outlives that bus.
  if (!bus.connect(QString(), "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local",
                   "Disconnected", this, SLOT(OnDisconnected()))) {
    message = "cannot watch the bus connection";
    return false;
  }

  // A caller that leaves takes its range cursor and last refusal with it.
  if (!bus.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "NameOwnerChanged", this, SLOT(OnNameOwnerChanged(QString, QString, QString)))) {
    message = "cannot watch the callers on the bus";
    return false;
  }

  const auto reply =
      bus.interface()->registerService(kBusName, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) {
    message = QString("cannot request the bus name %1: %2").arg(kBusName, reply.error().message());
    return false;
  }
  if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    message = QString(
                  "the bus name %1 is already served on this bus (another quorva serve?); "
                  "refusing to serve a second time")
                  .arg(kBusName);
    return false;
  }
  return true;
}

void Server::OnNameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
  if (name.startsWith(':') && newOwner.isEmpty()) service_.Forget(name.toStdString());
}

void Server::OnDisconnected() {
  std::cerr << "quorva: the D-Bus connection was lost; stopping\n";
  QCoreApplication::exit(0);
}

int Serve(const std::string& booksPath) {
  std::optional<Books> books;
  try {
    books.emplace(booksPath);
  } catch (const SqliteError& error) {
    std::cerr << "quorva: " << DescribeBooksFailure("cannot open the books", booksPath, error)
              << "\n";
    return 1;
  }
  int argc = 1;
  char name[] = "quorva";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  if (const QDBusConnection bus = QDBusConnection::sessionBus(); !bus.isConnected()) {
    // Outside a desktop session (a terminal over ssh, a container) there is no bus to serve on;
    // the way out is one command.
    std::cerr << "quorva: no D-Bus session bus answers ("
              << text_checks::EscapeForbidden(bus.lastError().message().toStdString())
              << "); start the host with a bus of its own: dbus-run-session -- quorva serve "
              << service_file::QuoteArgument(booksPath) << "\n";
    return 1;
  }
  HostService service(*books);
  Server server(service);
  QString message;
  if (!server.Start(message)) {
    std::cerr << "quorva: " << message.toStdString() << "\n";
    return 1;
  }
  return QCoreApplication::exec();
}
