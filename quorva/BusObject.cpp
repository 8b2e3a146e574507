/*
 * Carries each D-Bus call over to HostService and its result back. The bodies that reach the
 * service run inside Guarded, which turns an exception into the error reply; there the Qt
 * arguments become UTF-8 strings, views and plain vectors. Batch text takes one of two routes, a
 * QString measured before conversion or a descriptor read by ReadBatchFile, and a refusal on
 * either route also goes through the service. The searches answer with parallel lists that share
 * their indexes.
 */
#include "BusObject.h"

#include <QDBusMessage>

#include "BatchFile.h"
#include "FailureReply.h"
#include "HostService.h"
#include "contract/BusNames.h"
#include "contract/HostLimits.h"

namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}
std::vector<std::string> Utf8(const QStringList& texts) {
  std::vector<std::string> utf8;
  utf8.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& text : texts) utf8.push_back(text.toStdString());
  return utf8;
}

// On 64-bit Linux std::int64_t is long and qlonglong is long long: same width but different types,
// so the elements are converted one by one and the list cannot be handed over as it is.
std::vector<std::int64_t> Cents(const QList<qlonglong>& cents) {
  return std::vector<std::int64_t>(cents.begin(), cents.end());
}

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// FindPostedRows's answer: the positions of the posted rows, and each one's range and number.
QList<int> PostedRowsAnswer(const Books::PostedRows& found, QStringList& ranges,
                            QList<int>& numbers) {
  QList<int> rows;
  rows.reserve(static_cast<qsizetype>(found.size()));
  // Both outputs start empty, so that index i means the same row in all three lists: with rows 2
  // and 5 found, the result is [2, 5] and ranges and numbers hold two entries each, whatever they
  // held before.
  ranges.clear();
  ranges.reserve(static_cast<qsizetype>(found.size()));
  numbers.clear();
  numbers.reserve(static_cast<qsizetype>(found.size()));
  for (const auto& [row, posted] : found) {
    rows.push_back(static_cast<int>(row));
    ranges.push_back(FromUtf8(posted.range));
    numbers.push_back(posted.documentNumber);
  }
  return rows;
}

// Runs one operation; any failure (of the books, of memory, or else) becomes the call's D-Bus
// error reply, so that one call can never end the host.
template <typename Operation>
auto Guarded(const QDBusContext& context, Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (...) {
    const FailureReply reply = DescribeFailure(std::current_exception());
    context.sendErrorReply(QString::fromStdString(reply.name),
                           QString::fromStdString(reply.message));
    // Qt D-Bus ignores the return value and the outputs once an error reply is sent, so this empty
    // value (0, false or an empty list) just satisfies the return type.
    return {};
  }
}

}  // namespace

BusObject::BusObject(QObject* parent, HostService& service) : QObject(parent), service_(service) {}

// Valid only while a bus call is being handled, since message() is the call at hand; for a
// received message service() is the sender's bus name.
std::string BusObject::Caller() const {
  return Utf8(message().service());
}

QDBusObjectPath BusObject::GetBooks() {
  return QDBusObjectPath(contract::kBooksPath);
}

short BusObject::GetBookingYear() {
  return Guarded(*this, [&] { return service_.GetBookingYear(); });
}

QString BusObject::GetErrorText(short number) {
  return Guarded(*this, [&] { return FromUtf8(service_.GetErrorText(Caller(), number)); });
}

QString BusObject::GetDocumentRange(short first) {
  return Guarded(*this, [&] { return FromUtf8(service_.GetDocumentRange(Caller(), first)); });
}

int BusObject::GetDocumentNumber(const QString& range) {
  return Guarded(*this, [&] { return service_.GetDocumentNumber(Utf8(range)); });
}

bool BusObject::IncrementDocumentNumber(const QString& range) {
  return Guarded(*this, [&] { return service_.IncrementDocumentNumber(Utf8(range)); });
}

short BusObject::AccountExists(int account) {
  return Guarded(*this, [&] { return service_.AccountExists(account); });
}

int BusObject::GetAccountBalance(int account, short& output) {
  return Guarded(*this, [&] { return service_.GetAccountBalance(account, output); });
}

qlonglong BusObject::GetAccountBatchMovement(int account, short& output) {
  return Guarded(*this, [&] {
    return static_cast<qlonglong>(service_.GetAccountBatchMovement(account, output));
  });
}

namespace {
// Each UTF-16 unit is at least one UTF-8 byte: a text this long is refused unconverted.
bool PlainlyOversize(const QString& records) {
  // A coarse test: passing it does not prove that the UTF-8 fits, as one unit such as é takes two
  // bytes and € takes three.
  return static_cast<std::size_t>(records.size()) > host_limits::kMaxBatchBytes;
}

// Borrows the bytes: the array must stay alive and unchanged as long as the view is used.
std::string_view View(const QByteArray& utf8) {
  return std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}
}  // namespace

short BusObject::AddBookingsToBatch(const QString& records) {
  return Guarded(*this, [&] {
    // Both returns must have the same type, because the lambda names none and Guarded deduces its
    // own from it.
    if (PlainlyOversize(records)) return service_.RefuseOversizeBatch(Caller());
    // Read in place: toStdString would copy the text once more.
    const QByteArray utf8 = records.toUtf8();
    return service_.AddBookingsToBatch(Caller(), View(utf8));
  });
}

short BusObject::PostBatch(const QString& records, const QString& range, int firstNumber, int count,
                           const QStringList& codes) {
  return Guarded(*this, [&] {
    if (PlainlyOversize(records)) return service_.RefuseOversizeBatch(Caller());
    const QByteArray utf8 = records.toUtf8();
    return service_.PostBatch(Caller(), View(utf8), Utf8(range), firstNumber, count, Utf8(codes));
  });
}

short BusObject::PostBatchFromFile(const QDBusUnixFileDescriptor& records, const QString& range,
                                   int firstNumber, int count, const QStringList& codes) {
  return Guarded(*this, [&] {
    // The descriptor stays owned by records, which closes it when destroyed. The text arrives as
    // bytes, so PlainlyOversize, which counts UTF-16 units, has no part here.
    auto read = ReadBatchFile(records.fileDescriptor());
    if (auto* refusal = std::get_if<host_errors::Refusal>(&read))
      return service_.RefuseBatch(Caller(), *refusal);
    return service_.PostBatch(Caller(), std::get<std::string>(read), Utf8(range), firstNumber,
                              count, Utf8(codes));
  });
}

short BusObject::PostBatchWithGross(const QString& records, const QString& range, int firstNumber,
                                    int count, const QStringList& codes,
                                    const QList<qlonglong>& grossCents) {
  return Guarded(*this, [&] {
    if (PlainlyOversize(records)) return service_.RefuseOversizeBatch(Caller());
    const QByteArray utf8 = records.toUtf8();
    return service_.PostBatchWithGross(Caller(), View(utf8), Utf8(range), firstNumber, count,
                                       Utf8(codes), Cents(grossCents));
  });
}

short BusObject::PostBatchFromFileWithGross(const QDBusUnixFileDescriptor& records,
                                            const QString& range, int firstNumber, int count,
                                            const QStringList& codes,
                                            const QList<qlonglong>& grossCents) {
  return Guarded(*this, [&] {
    auto read = ReadBatchFile(records.fileDescriptor());
    if (auto* refusal = std::get_if<host_errors::Refusal>(&read))
      return service_.RefuseBatch(Caller(), *refusal);
    return service_.PostBatchWithGross(Caller(), std::get<std::string>(read), Utf8(range),
                                       firstNumber, count, Utf8(codes), Cents(grossCents));
  });
}

QList<int> BusObject::FindPostedRows(const QStringList& codes, const QList<qlonglong>& grossCents,
                                     QStringList& ranges, QList<int>& numbers) {
  return Guarded(*this, [&] {
    return PostedRowsAnswer(service_.FindPostedRows(Utf8(codes), Cents(grossCents)), ranges,
                            numbers);
  });
}

QList<int> BusObject::FindPostedRowsPacked(const QByteArray& packedRows, QStringList& ranges,
                                           QList<int>& numbers) {
  return Guarded(*this, [&] {
    // The length goes along, so zero bytes inside the packed rows do not end the view early.
    const std::string_view packed(packedRows.constData(),
                                  static_cast<std::size_t>(packedRows.size()));
    return PostedRowsAnswer(service_.FindPostedRowsPacked(packed), ranges, numbers);
  });
}

QStringList BusObject::FindPostedTransactions(const QStringList& codes, QStringList& ranges,
                                              QList<int>& numbers) {
  return Guarded(*this, [&] {
    QStringList known;
    // Here the first list holds the codes themselves instead of positions, so the caller matches
    // by code; the three lists grow together in the loop and stay the same length.
    ranges.clear();
    numbers.clear();
    for (const Books::PostedCode& posted : service_.FindPostedTransactions(Utf8(codes))) {
      known.push_back(FromUtf8(posted.code));
      ranges.push_back(FromUtf8(posted.range));
      numbers.push_back(posted.documentNumber);
    }
    return known;
  });
}

// GetAccountInfo is a template in the header, where HostService is only declared; this plain
// method makes the call where the class is complete. After a failure the template still copies
// info into the outputs, which Qt then ignores.
short BusObject::FindAccountInfo(int account, Books::Account& info) {
  return Guarded(*this, [&] { return service_.GetAccountInfo(account, info); });
}

int BusObject::StoreDebtor(const Books::Debtor& debtor) {
  return Guarded(*this, [&] { return service_.CreateDebtor(Caller(), debtor); });
}
