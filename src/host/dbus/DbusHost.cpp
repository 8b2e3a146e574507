#include "host/dbus/DbusHost.h"

#include <QDBusPendingReply>
#include <QStringList>
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "QuorvaProxy.h"
#include "contract/AccountInfoFields.h"
#include "contract/BusNames.h"
#include "contract/DebtorFields.h"
#include "contract/PackedRows.h"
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

void ReadWire(const QVariant& value, std::string& text) {
  text = value.toString().toStdString();
}
void ReadWire(const QVariant& value, std::int16_t& number) {
  number = value.value<short>();
}

QStringList Codes(const std::vector<PostedRowKey>& rows) {
  QStringList codes;
  codes.reserve(static_cast<qsizetype>(rows.size()));
  for (const PostedRowKey& row : rows) codes.push_back(QString::fromStdString(row.code));
  return codes;
}
QList<qlonglong> GrossCents(const std::vector<PostedRowKey>& rows) {
  QList<qlonglong> cents;
  cents.reserve(static_cast<qsizetype>(rows.size()));
  for (const PostedRowKey& row : rows) cents.push_back(row.grossCents);
  return cents;
}

// Whether the host answered that it has no such method: a quorva from before the method, which
// did nothing with the call.
template <typename... Values>
bool LacksMethod(QDBusPendingReply<Values...>& reply) {
  reply.waitForFinished();
  return reply.isError() && reply.error().type() == QDBusError::UnknownMethod;
}

// The rows as FindPostedRowsPacked takes them; nothing when a code cannot be packed.
std::optional<QByteArray> PackedRows(const std::vector<PostedRowKey>& rows) {
  std::string packed;
  packed.reserve(rows.size() * 32);
  for (const PostedRowKey& row : rows)
    if (!contract::AppendPackedRow(packed, row.code, row.grossCents)) return std::nullopt;
  return QByteArray(packed.data(), static_cast<qsizetype>(packed.size()));
}

// The answer of FindPostedRows or FindPostedRowsPacked to rows: the positions of the posted
// rows, each once, in the order asked, with the range and number of each.
std::vector<std::optional<PostedTransaction>> PostedFromAnswer(
    const char* method, const std::vector<PostedRowKey>& rows,
    QDBusPendingReply<QList<int>, QStringList, QList<int>>& pending) {
  const auto reply = Await(method, pending);
  const QList<int> found = reply.argumentAt<0>();
  const QStringList ranges = reply.argumentAt<1>();
  const QList<int> numbers = reply.argumentAt<2>();
  std::vector<std::optional<PostedTransaction>> posted(rows.size());
  const auto invalid = [method] {
    return HostError(std::string("Das Buchhaltungsprogramm hat auf ") + method +
                     " ungültig geantwortet.");
  };
  if (ranges.size() != found.size() || numbers.size() != found.size()) throw invalid();
  for (qsizetype i = 0; i < found.size(); ++i) {
    if (found[i] < 0 || static_cast<std::size_t>(found[i]) >= rows.size() ||
        (i > 0 && found[i] <= found[i - 1]))
      throw invalid();
    const auto row = static_cast<std::size_t>(found[i]);
    posted[row] = PostedTransaction{rows[row].code, ranges[i].toStdString(), numbers[i]};
  }
  return posted;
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

std::optional<std::int64_t> DbusHost::GetAccountBatchMovement(std::int32_t account) {
  if (!hostTellsBatchMovement_) return std::nullopt;
  auto pending = books_->GetAccountBatchMovement(account);
  if (LacksMethod(pending)) {
    hostTellsBatchMovement_ = false;
    return std::nullopt;
  }
  const auto reply = Await("GetAccountBatchMovement", pending);
  if (reply.argumentAt<1>() != 0) return std::nullopt;  // no such account: nothing waits on it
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
                                 const std::vector<PostedRowKey>& rows) {
  batchBooks_->setTimeout(
      timeouts_.BatchMs(count < 0 ? 0 : static_cast<std::size_t>(count), records.size()));
  const QStringList codes = Codes(rows);
  std::optional<QDBusUnixFileDescriptor> file;
  if (batchRoute_ == BatchRoute::FileWhereThePeerTakesOne &&
      batchBooks_->connection().connectionCapabilities().testFlag(
          QDBusConnection::UnixFileDescriptorPassing)) {
    file = MemoryFileHolding(records);
    if (!file->isValid()) file.reset();
  }
  if (hostKeepsGross_) {
    const char* method = file ? "PostBatchFromFileWithGross" : "PostBatchWithGross";
    auto reply = file ? batchBooks_->PostBatchFromFileWithGross(*file, Wire(range), firstNumber,
                                                                count, codes, GrossCents(rows))
                      : batchBooks_->PostBatchWithGross(Wire(records), Wire(range), firstNumber,
                                                        count, codes, GrossCents(rows));
    // A call to a method the host lacks did nothing: handed over again as codes alone.
    if (!LacksMethod(reply)) return Await(method, reply, Effect::Writes).value();
    hostKeepsGross_ = false;
  }
  return PostCodes(records, Wire(range), firstNumber, count, codes, file ? &*file : nullptr);
}

std::int16_t DbusHost::PostCodes(const std::string& records, const QString& range,
                                 std::int32_t firstNumber, std::int32_t count,
                                 const QStringList& codes, const QDBusUnixFileDescriptor* file) {
  if (file) {
    return Await("PostBatchFromFile",
                 batchBooks_->PostBatchFromFile(*file, range, firstNumber, count, codes),
                 Effect::Writes)
        .value();
  }
  return Await("PostBatch", batchBooks_->PostBatch(Wire(records), range, firstNumber, count, codes),
               Effect::Writes)
      .value();
}

std::vector<std::optional<PostedTransaction>> DbusHost::FindPostedRows(
    const std::vector<PostedRowKey>& rows) {
  if (hostTakesPackedRows_) {
    if (std::optional<QByteArray> packed = PackedRows(rows)) {
      // A statement's worth of rows is one index search each, a second or so for 100,000: the
      // ordinary wait.
      auto pending = books_->FindPostedRowsPacked(*packed);
      if (!LacksMethod(pending)) return PostedFromAnswer("FindPostedRowsPacked", rows, pending);
      hostTakesPackedRows_ = false;
    }
  }
  if (!hostKeepsGross_) return FindPostedCodes(rows);
  auto pending = books_->FindPostedRows(Codes(rows), GrossCents(rows));
  if (LacksMethod(pending)) {
    hostKeepsGross_ = false;
    return FindPostedCodes(rows);
  }
  return PostedFromAnswer("FindPostedRows", rows, pending);
}

std::vector<std::optional<PostedTransaction>> DbusHost::FindPostedCodes(
    const std::vector<PostedRowKey>& rows) {
  const auto reply = Await("FindPostedTransactions", books_->FindPostedTransactions(Codes(rows)));
  const QStringList known = reply.argumentAt<0>();
  const QStringList ranges = reply.argumentAt<1>();
  const QList<int> numbers = reply.argumentAt<2>();
  if (ranges.size() != known.size() || numbers.size() != known.size())
    throw HostError(
        "Das Buchhaltungsprogramm hat auf FindPostedTransactions ungültig geantwortet.");
  std::unordered_map<std::string, PostedTransaction> byCode;
  for (qsizetype i = 0; i < known.size(); ++i) {
    std::string code = known[i].toStdString();
    byCode.try_emplace(code, PostedTransaction{code, ranges[i].toStdString(), numbers[i]});
  }
  std::vector<std::optional<PostedTransaction>> posted(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (auto found = byCode.find(rows[row].code); found != byCode.end())
      posted[row] = found->second;
  }
  return posted;
}

std::int32_t DbusHost::CreateDebtor(const DebtorArgs& debtor) {
  auto pending = contract::WithDebtorFields(
      debtor, [&](const auto&... field) { return books_->CreateDebtor(Wire(field.value)...); });
  return Await("CreateDebtor", std::move(pending), Effect::Writes).value();
}
