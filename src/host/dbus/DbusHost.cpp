#include "host/dbus/DbusHost.h"

#include <QDBusPendingReply>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "QuorvaProxy.h"
#include "contract/AccountInfoFields.h"
#include "contract/BusNames.h"
#include "contract/DebtorFields.h"
#include "host/dbus/MemoryFile.h"

namespace {

// Whether a call can change the books: when its answer is lost, so is the knowledge of what it did.
enum class Effect { Reads, Writes };

// The bus's errors for a host that has gone or no longer answers. Their texts are the bus's own,
// in English and naming bus internals; the user gets one German text that says what happened.
bool IsHostGone(QDBusError::ErrorType type) {
  switch (type) {
    case QDBusError::ServiceUnknown:  // the host's name has no owner any more
    case QDBusError::NoReply:         // it went during the call, or did not answer in time
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:  // the bus itself went
    case QDBusError::NoServer:
      return true;
    default:
      return false;
  }
}

std::string HostGoneText(QDBusError::ErrorType type, Effect effect) {
  // A call to a name without an owner was never delivered: it did nothing.
  if (effect == Effect::Reads || type == QDBusError::ServiceUnknown) return kHostGoneText;
  return std::string(kHostGoneText) + "\n\n" + kHostGoneOutcomeUnknownText;
}

// Waits for the reply of `method`. The proxy's reply type refuses an answer whose signature does
// not begin with the contract's; the count of values makes that check exact.
template <typename... Values>
QDBusPendingReply<Values...> Await(const char* method, QDBusPendingReply<Values...> reply,
                                   Effect effect = Effect::Reads) {
  reply.waitForFinished();
  const bool wrongSignature =
      reply.isError() ? reply.error().type() == QDBusError::InvalidSignature
                      : reply.reply().arguments().size() != qsizetype{sizeof...(Values)};
  if (wrongSignature)
    throw HostError(QString("Das Buchhaltungsprogramm hat auf %1 ungültig geantwortet.")
                        .arg(method)
                        .toStdString());
  if (reply.isError()) {
    const QDBusError::ErrorType type = reply.error().type();
    if (IsHostGone(type)) {
      throw HostGoneError(HostGoneText(type, effect),
                          effect == Effect::Writes && type != QDBusError::ServiceUnknown);
    }
    throw HostError(reply.error().message().toStdString());
  }
  return reply;
}

QString Wire(const std::string& text) {
  return QString::fromStdString(text);
}
short Wire(std::int16_t number) {
  return number;
}
int Wire(std::int32_t number) {
  return number;
}
QStringList Wire(const std::vector<std::string>& texts) {
  QStringList wire;
  wire.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) wire.push_back(QString::fromStdString(text));
  return wire;
}

void ReadWire(const QVariant& value, std::string& text) {
  text = value.toString().toStdString();
}
void ReadWire(const QVariant& value, std::int16_t& number) {
  number = value.value<short>();
}

// The record lines of a batch text that has no line feed after its last line.
std::size_t LineCount(const std::string& records) {
  if (records.empty()) return 0;
  return static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n')) + 1;
}

}  // namespace

int HostTimeouts::BatchMs(std::size_t rows, std::size_t bytes) const {
  // Past a day the wait is no bound any more; the proxy's int timeout stays in range.
  constexpr std::size_t kMostMs = std::size_t{24} * 60 * 60 * 1000;
  constexpr auto kStepMs = static_cast<std::size_t>(kBatchStepMs);
  const std::size_t steps =
      std::min(std::max(rows / kBatchStepRows, bytes / kBatchStepBytes), kMostMs / kStepMs);
  const std::size_t base = batchBaseMs < 0 ? 0 : static_cast<std::size_t>(batchBaseMs);
  return static_cast<int>(std::min(kMostMs, base + steps * kStepMs));
}

DbusHost::DbusHost(QDBusConnection bus, QString owner, BatchRoute batchRoute, HostTimeouts timeouts)
    : batchRoute_(batchRoute),
      timeouts_(timeouts),
      document_(std::make_unique<QuorvaDocumentInterface>(owner, contract::kDocumentPath, bus)) {
  document_->setTimeout(timeouts_.callMs);
  const QString booksPath = Await("GetBooks", document_->GetBooks()).value().path();
  books_ = std::make_unique<QuorvaBooksInterface>(owner, booksPath, bus);
  books_->setTimeout(timeouts_.callMs);
  batchBooks_ = std::make_unique<QuorvaBooksInterface>(owner, booksPath, bus);
}

DbusHost::~DbusHost() = default;

std::int16_t DbusHost::GetBookingYear() {
  return Await("GetBookingYear", document_->GetBookingYear()).value();
}

std::string DbusHost::GetErrorText(std::int16_t number) {
  return Await("GetErrorText", document_->GetErrorText(number)).value().toStdString();
}

std::string DbusHost::GetDocumentRange(std::int16_t first) {
  return Await("GetDocumentRange", books_->GetDocumentRange(first)).value().toStdString();
}

std::int32_t DbusHost::GetDocumentNumber(const std::string& range) {
  return Await("GetDocumentNumber", books_->GetDocumentNumber(Wire(range))).value();
}

bool DbusHost::IncrementDocumentNumber(const std::string& range) {
  return Await("IncrementDocumentNumber", books_->IncrementDocumentNumber(Wire(range)),
               Effect::Writes)
      .value();
}

std::int16_t DbusHost::AccountExists(std::int32_t account) {
  return Await("AccountExists", books_->AccountExists(account)).value();
}

std::int32_t DbusHost::GetAccountBalance(std::int32_t account, std::int16_t& output) {
  const auto reply = Await("GetAccountBalance", books_->GetAccountBalance(account));
  output = reply.argumentAt<1>();
  return reply.argumentAt<0>();
}

AccountInfo DbusHost::GetAccountInfo(std::int32_t account) {
  const auto reply = Await("GetAccountInfo", books_->GetAccountInfo(account));
  const QVariantList values = reply.reply().arguments();
  AccountInfo info;
  info.result = reply.argumentAt<0>();
  qsizetype next = 1;  // the outputs follow the result
  contract::WithAccountInfoFields(
      info, [&](const auto&... field) { (ReadWire(values.at(next++), field.value), ...); });
  return info;
}

std::int16_t DbusHost::AddBookingsToBatch(const std::string& records) {
  batchBooks_->setTimeout(timeouts_.BatchMs(LineCount(records), records.size()));
  return Await("AddBookingsToBatch", batchBooks_->AddBookingsToBatch(Wire(records)), Effect::Writes)
      .value();
}

std::int16_t DbusHost::PostBatch(const std::string& records, const std::string& range,
                                 std::int32_t firstNumber, std::int32_t count,
                                 const std::vector<std::string>& codes) {
  batchBooks_->setTimeout(
      timeouts_.BatchMs(count < 0 ? 0 : static_cast<std::size_t>(count), records.size()));
  if (batchRoute_ == BatchRoute::FileWhereThePeerTakesOne &&
      batchBooks_->connection().connectionCapabilities().testFlag(
          QDBusConnection::UnixFileDescriptorPassing)) {
    QDBusUnixFileDescriptor file = MemoryFileHolding(records);
    if (file.isValid()) {
      return Await("PostBatchFromFile",
                   batchBooks_->PostBatchFromFile(file, Wire(range), Wire(firstNumber), Wire(count),
                                                  Wire(codes)),
                   Effect::Writes)
          .value();
    }
  }
  return Await("PostBatch",
               batchBooks_->PostBatch(Wire(records), Wire(range), Wire(firstNumber), Wire(count),
                                      Wire(codes)),
               Effect::Writes)
      .value();
}

std::vector<PostedTransaction> DbusHost::FindPostedTransactions(
    const std::vector<std::string>& codes) {
  // A statement's worth of codes is one index search each, a second or so for 100,000: the
  // ordinary wait.
  const auto reply = Await("FindPostedTransactions", books_->FindPostedTransactions(Wire(codes)));
  const QStringList known = reply.argumentAt<0>();
  const QStringList ranges = reply.argumentAt<1>();
  const QList<int> numbers = reply.argumentAt<2>();
  if (ranges.size() != known.size() || numbers.size() != known.size())
    throw HostError(
        "Das Buchhaltungsprogramm hat auf FindPostedTransactions ungültig geantwortet.");
  std::vector<PostedTransaction> posted;
  posted.reserve(static_cast<std::size_t>(known.size()));
  for (qsizetype i = 0; i < known.size(); ++i)
    posted.push_back({known[i].toStdString(), ranges[i].toStdString(), numbers[i]});
  return posted;
}

std::int32_t DbusHost::CreateDebtor(const DebtorArgs& debtor) {
  auto pending = contract::WithDebtorFields(
      debtor, [&](const auto&... field) { return books_->CreateDebtor(Wire(field.value)...); });
  return Await("CreateDebtor", std::move(pending), Effect::Writes).value();
}
