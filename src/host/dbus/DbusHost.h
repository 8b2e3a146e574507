#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "host/Host.h"

class QDBusUnixFileDescriptor;
class QuorvaDocumentInterface;
class QuorvaBooksInterface;

// How long the client waits for the host's answer before it takes the host for gone.
struct HostTimeouts {
  // Every call but a batch's hand-over; -1: the D-Bus default (25 s).
  int callMs = -1;
  // A hand-over (PostBatch, PostBatchFromFile, AddBookingsToBatch): this, plus kBatchStepMs for
  // every kBatchStepRows rows or kBatchStepBytes bytes of records, whichever gives more, so that
  // a batch the host is storing is not given up on, while a host that has stopped is.
  int batchBaseMs = 60 * 1000;
  static constexpr int kBatchStepMs = 5 * 1000;
  static constexpr std::size_t kBatchStepRows = 10000;
  static constexpr std::size_t kBatchStepBytes = 1000 * 1000;

  // Every call, the hand-over's base included, waits ms (a test's short wait, --timeout).
  static HostTimeouts Every(int ms) { return {ms, ms}; }
  // The wait for a hand-over of rows head lines in bytes of records.
  int BatchMs(std::size_t rows, std::size_t bytes) const;
};

// The host over D-Bus, through the proxies that qdbusxml2cpp generates from contract/Quorva.xml:
// HostDocument is the object /Document of the host's connection, HostBooks the object that its
// GetBooks names. Calls go to the unique name that owned Quorva.Document at attach time, which
// the bus never activates, so no call can start the host; each waits for its answer without
// running an event loop, and takes an answer only in the contract's exact signature. A D-Bus
// error throws HostError with the error's message; a host that has gone or stopped answering
// (or a lost bus, or one that lets a call's wait run out) throws HostGoneError with kHostGoneText.
// A host that keeps transaction codes only (a quorva from before PostBatchWithGross and
// FindPostedRows) is told by its answer to the first such call, and from then on is handed the
// codes alone and asked by code: it then takes every row of a posted code for posted. The rows
// are asked packed into one byte array (FindPostedRowsPacked); a host without that method is
// told the same way and asked by FindPostedRows from then on.
class DbusHost : public Host {
 public:
  // How PostBatch hands the records over. As a file where the connection passes file
  // descriptors: a 100,000-row batch then takes milliseconds, where as a string the bus daemon
  // and both ends copy, check and convert it for most of a second. As text otherwise.
  enum class BatchRoute { FileWhereThePeerTakesOne, Text };

  // Attaches to the document of the host at `owner` (a unique bus name) and calls GetBooks.
  DbusHost(QDBusConnection bus, QString owner,
           BatchRoute batchRoute = BatchRoute::FileWhereThePeerTakesOne,
           HostTimeouts timeouts = {});
  ~DbusHost() override;

  bool IsAttached() const override { return true; }
  std::int16_t GetBookingYear() override;
  std::string GetErrorText(std::int16_t number) override;
  std::string GetDocumentRange(std::int16_t first) override;
  std::int32_t GetDocumentNumber(const std::string& range) override;
  bool IncrementDocumentNumber(const std::string& range) override;
  std::int16_t AccountExists(std::int32_t account) override;
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) override;
  std::optional<std::int64_t> GetAccountBatchMovement(std::int32_t account) override;
  AccountInfo GetAccountInfo(std::int32_t account) override;
  std::int16_t AddBookingsToBatch(const std::string& records) override;
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<PostedRowKey>& rows) override;
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override;
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

 private:
  // The calls of a host that keeps codes only.
  std::int16_t PostCodes(const std::string& records, const QString& range, std::int32_t firstNumber,
                         std::int32_t count, const QStringList& codes,
                         const QDBusUnixFileDescriptor* file);
  std::vector<std::optional<PostedTransaction>> FindPostedCodes(
      const std::vector<PostedRowKey>& rows);

  BatchRoute batchRoute_;
  bool hostKeepsGross_ = true;
  bool hostTellsBatchMovement_ = true;  // until the host answers that it lacks the method  // until
                                        // the host answers that it lacks the methods
  // Until the host answers that it lacks FindPostedRowsPacked; then FindPostedRows is asked.
  bool hostTakesPackedRows_ = true;
  HostTimeouts timeouts_;
  std::unique_ptr<QuorvaDocumentInterface> document_;
  std::unique_ptr<QuorvaBooksInterface> books_;
  // The same object, its timeout set for each hand-over by the batch's size.
  std::unique_ptr<QuorvaBooksInterface> batchBooks_;
};
