#include "host/dbus/DbusHost.h"

#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QMetaType>

namespace {

constexpr const char* kDocumentPath = "/Document";
constexpr const char* kDocumentInterface = "Quorva.Document";
constexpr const char* kBooksInterface = "Quorva.Books";

// The D-Bus signature of a reply's values, for checking that the host answered in the contract.
QString SignatureOf(const QVariantList& values) {
  QString signature;
  for (const QVariant& value : values) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<short>())
      signature += 'n';
    else if (type == QMetaType::fromType<int>())
      signature += 'i';
    else if (type == QMetaType::fromType<bool>())
      signature += 'b';
    else if (type == QMetaType::fromType<QString>())
      signature += 's';
    else if (type == QMetaType::fromType<QDBusObjectPath>())
      signature += 'o';
    else
      signature += '?';
  }
  return signature;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}
std::string Utf8(const QVariant& value) {
  return value.toString().toStdString();
}
std::int16_t Short(const QVariant& value) {
  return value.value<short>();
}
std::int32_t Int(const QVariant& value) {
  return value.value<int>();
}

}  // namespace

DbusHost::DbusHost(QDBusConnection bus, QString owner) : bus_(bus), owner_(std::move(owner)) {
  booksPath_ = CallDocument("GetBooks", {}, "o").at(0).value<QDBusObjectPath>().path();
}

QVariantList DbusHost::Call(const QString& path, const QString& interface, const char* method,
                            const QVariantList& args, const char* signature, int timeoutMs) {
  QDBusMessage call = QDBusMessage::createMethodCall(owner_, path, interface, method);
  call.setArguments(args);
  call.setAutoStartService(false);  // the module never starts the host
  const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    throw HostError(reply.errorMessage().toStdString());
  if (reply.type() != QDBusMessage::ReplyMessage || SignatureOf(reply.arguments()) != signature)
    throw HostError(QString("Das Buchhaltungsprogramm hat auf %1 ungültig geantwortet.")
                        .arg(method)
                        .toStdString());
  return reply.arguments();
}

QVariantList DbusHost::CallDocument(const char* method, const QVariantList& args,
                                    const char* signature) {
  return Call(kDocumentPath, kDocumentInterface, method, args, signature, -1);
}

QVariantList DbusHost::CallBooks(const char* method, const QVariantList& args,
                                 const char* signature, int timeoutMs) {
  return Call(booksPath_, kBooksInterface, method, args, signature, timeoutMs);
}

std::int16_t DbusHost::GetBookingYear() {
  return Short(CallDocument("GetBookingYear", {}, "n").at(0));
}

std::string DbusHost::GetErrorText(std::int16_t number) {
  return Utf8(CallDocument("GetErrorText", {QVariant::fromValue<short>(number)}, "s").at(0));
}

std::string DbusHost::GetDocumentRange(std::int16_t first) {
  return Utf8(CallBooks("GetDocumentRange", {QVariant::fromValue<short>(first)}, "s").at(0));
}

std::int32_t DbusHost::GetDocumentNumber(const std::string& range) {
  return Int(CallBooks("GetDocumentNumber", {Text(range)}, "i").at(0));
}

bool DbusHost::IncrementDocumentNumber(const std::string& range) {
  return CallBooks("IncrementDocumentNumber", {Text(range)}, "b").at(0).toBool();
}

std::int16_t DbusHost::AccountExists(std::int32_t account) {
  return Short(CallBooks("AccountExists", {QVariant::fromValue<int>(account)}, "n").at(0));
}

std::int32_t DbusHost::GetAccountBalance(std::int32_t account, std::int16_t& output) {
  const QVariantList reply =
      CallBooks("GetAccountBalance", {QVariant::fromValue<int>(account)}, "in");
  output = Short(reply.at(1));
  return Int(reply.at(0));
}

AccountInfo DbusHost::GetAccountInfo(std::int32_t account) {
  const QVariantList r =
      CallBooks("GetAccountInfo", {QVariant::fromValue<int>(account)}, "nsnnnnnnnssn");
  AccountInfo info;
  info.result = Short(r.at(0));
  info.out1 = Utf8(r.at(1));
  info.out2 = Short(r.at(2));
  info.out3 = Short(r.at(3));
  info.out4 = Short(r.at(4));
  info.out5 = Short(r.at(5));
  info.out6 = Short(r.at(6));
  info.out7 = Short(r.at(7));
  info.out8 = Short(r.at(8));
  info.out9 = Utf8(r.at(9));
  info.out10 = Utf8(r.at(10));
  info.out11 = Short(r.at(11));
  return info;
}

std::int16_t DbusHost::AddBookingsToBatch(const std::string& records) {
  return Short(CallBooks("AddBookingsToBatch", {Text(records)}, "n", kBatchTimeoutMs).at(0));
}

std::int32_t DbusHost::CreateDebtor(const DebtorArgs& a) {
  const auto n = [](std::int16_t value) { return QVariant::fromValue<short>(value); };
  const QVariantList args = {n(a.arg1),
                             Text(a.designation),
                             Text(a.customerNumber),
                             Text(a.salutation),
                             Text(a.company),
                             Text(a.name),
                             Text(a.addition),
                             Text(a.street),
                             QVariant::fromValue<int>(a.postcode),
                             Text(a.city),
                             Text(a.country),
                             Text(a.contactPerson),
                             Text(a.phone),
                             Text(a.fax),
                             Text(a.email),
                             Text(a.bank),
                             Text(a.bankCode),
                             Text(a.accountNumber),
                             Text(a.ibanSwift),
                             n(a.termDays),
                             n(a.discountDays),
                             n(a.discountHundredths),
                             Text(a.notes),
                             n(a.directDebit)};
  return Int(CallBooks("CreateDebtor", args, "i").at(0));
}
