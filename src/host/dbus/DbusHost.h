#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include "host/Host.h"

// The host over D-Bus: HostDocument is the object /Document of the host's connection, HostBooks
// the object that its GetBooks names. Calls go to the unique name that owned Quorva.Document at
// attach time, never start a program, and wait for the answer without running an event loop.
// A D-Bus error or a lost connection throws HostError with the error's message.
class DbusHost : public Host {
 public:
  // A 100,000-line batch is about 15 MB; storing it must not run into D-Bus's 25 s default.
  static constexpr int kBatchTimeoutMs = 10 * 60 * 1000;

  // Attaches to the document of the host at `owner` (a unique bus name) and calls GetBooks.
  DbusHost(QDBusConnection bus, QString owner);

  bool IsAttached() const override { return true; }
  std::int16_t GetBookingYear() override;
  std::string GetErrorText(std::int16_t number) override;
  std::string GetDocumentRange(std::int16_t first) override;
  std::int32_t GetDocumentNumber(const std::string& range) override;
  bool IncrementDocumentNumber(const std::string& range) override;
  std::int16_t AccountExists(std::int32_t account) override;
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) override;
  AccountInfo GetAccountInfo(std::int32_t account) override;
  std::int16_t AddBookingsToBatch(const std::string& records) override;
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

 private:
  QVariantList CallDocument(const char* method, const QVariantList& args, const char* signature);
  QVariantList CallBooks(const char* method, const QVariantList& args, const char* signature,
                         int timeoutMs = -1);
  QVariantList Call(const QString& path, const QString& interface, const char* method,
                    const QVariantList& args, const char* signature, int timeoutMs);

  QDBusConnection bus_;
  QString owner_;
  QString booksPath_;
};
