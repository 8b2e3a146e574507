#pragma once

#include <QObject>
#include <QString>

class HostService;

// Serves the books on the session bus until the bus goes away. Owns the bus name only after
// both objects are exported, so a caller that sees the name owned can call at once.
class Server : public QObject {
  Q_OBJECT

 public:
  explicit Server(HostService& service);

  // Exports the objects and takes the bus name; false with a message when that fails.
  bool Start(QString& message);

 private slots:
  void OnNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
  void OnDisconnected();

 private:
  HostService& service_;
};

// The whole `serve` command: 0 after the bus went away, non-zero when serving was refused.
int Serve(const std::string& booksPath);
