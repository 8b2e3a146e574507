#include "BusObject.h"

#include <QDBusMessage>

#include "HostService.h"
#include "Sqlite.h"
#include "contract/BusNames.h"

namespace {

constexpr const char* kBooksErrorName = "Quorva.Error.Books";

std::string Utf8(const QString& text) {
  return text.toStdString();
}
QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Runs one operation; a failure of the books becomes the call's D-Bus error reply.
template <typename Operation>
auto Guarded(const QDBusContext& context, Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const SqliteError& error) {
    context.sendErrorReply(kBooksErrorName,
                           QStringLiteral("Die Buchhaltungsdaten konnten nicht gelesen oder "
                                          "geschrieben werden: ") +
                               QString::fromStdString(error.what()));
    return {};
  }
}

}  // namespace

BusObject::BusObject(QObject* parent, HostService& service) : QObject(parent), service_(service) {}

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
  return FromUtf8(service_.GetErrorText(Caller(), number));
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

short BusObject::AddBookingsToBatch(const QString& records) {
  return Guarded(*this, [&] { return service_.AddBookingsToBatch(Caller(), Utf8(records)); });
}

short BusObject::PostBatch(const QString& records, const QString& range, int firstNumber,
                           int count) {
  return Guarded(*this, [&] {
    return service_.PostBatch(Caller(), Utf8(records), Utf8(range), firstNumber, count);
  });
}

short BusObject::FindAccountInfo(int account, Books::Account& info) {
  return Guarded(*this, [&] { return service_.GetAccountInfo(account, info); });
}

int BusObject::StoreDebtor(const Books::Debtor& debtor) {
  return Guarded(*this, [&] { return service_.CreateDebtor(Caller(), debtor); });
}
