#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "host/Host.h"

class QuorvaDocumentInterface;
class QuorvaBooksInterface;

// The host over D-Bus, through the proxies that qdbusxml2cpp generates from contract/Quorva.xml:
// HostDocument is the object /Document of the host's connection, HostBooks the object that its
// GetBooks names. Calls go to the unique name that owned Quorva.Document at attach time, which
// the bus never activates, so no call can start the host; each waits for its answer without
// running an event loop, and takes an answer only in the contract's exact signature. A D-Bus
// error throws HostError with the error's message; a host that has gone or stopped answering
// (or a lost bus) throws HostError with kHostGoneText.
class DbusHost : public Host {
 public:
  // A 100,000-line batch is about 15 MB; storing it must not run into D-Bus's 25 s default.
  static constexpr int kBatchTimeoutMs = 10 * 60 * 1000;

  // How PostBatch hands the records over. As a file where the connection passes file
  // descriptors: a 100,000-row batch then takes milliseconds, where as a string the bus daemon
  // and both ends copy, check and convert it for most of a second. As text otherwise.
  enum class BatchRoute { FileWhereThePeerTakesOne, Text };

  // Attaches to the document of the host at `owner` (a unique bus name) and calls GetBooks.
  DbusHost(QDBusConnection bus, QString owner,
           BatchRoute batchRoute = BatchRoute::FileWhereThePeerTakesOne);
  ~DbusHost() override;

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
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<std::string>& codes) override;
  std::vector<PostedTransaction> FindPostedTransactions(
      const std::vector<std::string>& codes) override;
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

 private:
  BatchRoute batchRoute_;
  std::unique_ptr<QuorvaDocumentInterface> document_;
  std::unique_ptr<QuorvaBooksInterface> books_;
  // The same object, with the timeout of the calls that hand over a whole batch.
  std::unique_ptr<QuorvaBooksInterface> batchBooks_;
};
