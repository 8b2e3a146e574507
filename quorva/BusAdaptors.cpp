/*
 * Translates D-Bus calls into HostService calls and the answers back into Qt types. A slot
 * converts its QString arguments to UTF-8, adds the caller's bus name where the service asks for
 * it, and runs the service call through Guarded if the books may fail. Guarded turns a SqliteError
 * into an error reply, so the slot's own return value then no longer matters. A client gets the
 * path of the books object from GetBooks and makes its booking calls there.
 */
#include "BusAdaptors.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "HostService.h"
#include "Sqlite.h"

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
  // Only SqliteError and types derived from it are handled here; other exceptions pass through to
  // Qt.
  try {
    return operation();
  } catch (const SqliteError& error) {
    // sendErrorReply also marks the reply as delayed, so Qt sends no normal reply after it.
    context.sendErrorReply(kBooksErrorName,
                           QStringLiteral("Die Buchhaltungsdaten konnten nicht gelesen oder "
                                          "geschrieben werden: ") +
                               QString::fromStdString(error.what()));
    // Only satisfies the return type (0, false or an empty QString); the caller receives the error
    // instead.
    return {};
  }
}

}  // namespace

// The parent is passed twice: QObject ownership ties the adaptor's lifetime to it, and object_
// keeps its BusObject type for reaching the call's context. The service is held by reference and
// must outlive the adaptor.
DocumentAdaptor::DocumentAdaptor(BusObject* parent, HostService& service)
    : QDBusAbstractAdaptor(parent), object_(*parent), service_(service) {}

QDBusObjectPath DocumentAdaptor::GetBooks() {
  return QDBusObjectPath(kBooksPath);
}

short DocumentAdaptor::GetBookingYear() {
  return Guarded(object_, [&] { return service_.GetBookingYear(); });
}

QString DocumentAdaptor::GetErrorText(short number) {
  // The caller's bus name goes along with the number, so the text is asked for per caller.
  return FromUtf8(service_.GetErrorText(Utf8(object_.Caller()), number));
}

BooksAdaptor::BooksAdaptor(BusObject* parent, HostService& service)
    : QDBusAbstractAdaptor(parent), object_(*parent), service_(service) {}

QString BooksAdaptor::GetDocumentRange(short first) {
  return Guarded(
      object_, [&] { return FromUtf8(service_.GetDocumentRange(Utf8(object_.Caller()), first)); });
}

int BooksAdaptor::GetDocumentNumber(const QString& range) {
  return Guarded(object_, [&] { return service_.GetDocumentNumber(Utf8(range)); });
}

bool BooksAdaptor::IncrementDocumentNumber(const QString& range) {
  return Guarded(object_, [&] { return service_.IncrementDocumentNumber(Utf8(range)); });
}

short BooksAdaptor::AccountExists(int account) {
  return Guarded(object_, [&] { return service_.AccountExists(account); });
}

// Qt D-Bus sends a non-const reference parameter as a further output after the return value, so
// the reply carries the balance first and then output.
int BooksAdaptor::GetAccountBalance(int account, short& output) {
  return Guarded(object_, [&] { return service_.GetAccountBalance(account, output); });
}

short BooksAdaptor::GetAccountInfo(int account, QString& out1, short& out2, short& out3,
                                   short& out4, short& out5, short& out6, short& out7, short& out8,
                                   QString& out9, QString& out10, short& out11) {
  return Guarded(object_, [&]() -> short {
    // Numbers start at 0 and texts empty, so the outputs have defined values even where the
    // service fills nothing in.
    Books::Account info;
    const short result = service_.GetAccountInfo(account, info);
    out1 = FromUtf8(info.name);
    out2 = info.out2;
    out3 = info.out3;
    out4 = info.ignoreTaxKey;
    out5 = info.out5;
    out6 = info.taxKey;
    out7 = info.out7;
    out8 = info.out8;
    out9 = FromUtf8(info.out9);
    out10 = FromUtf8(info.out10);
    out11 = info.out11;
    // Travels as the first value of the reply, ahead of the eleven outputs.
    return result;
  });
}

short BooksAdaptor::AddBookingsToBatch(const QString& records) {
  return Guarded(
      object_, [&] { return service_.AddBookingsToBatch(Utf8(object_.Caller()), Utf8(records)); });
}

int BooksAdaptor::CreateDebtor(short arg1, const QString& designation,
                               const QString& customerNumber, const QString& salutation,
                               const QString& company, const QString& name, const QString& addition,
                               const QString& street, int postcode, const QString& city,
                               const QString& country, const QString& contactPerson,
                               const QString& phone, const QString& fax, const QString& email,
                               const QString& bank, const QString& bankCode,
                               const QString& accountNumber, const QString& ibanSwift,
                               short termDays, short discountDays, short discountHundredths,
                               const QString& notes, short directDebit) {
  // Filled before Guarded is entered, as only the service call touches the books.
  Books::Debtor debtor;
  debtor.arg1 = arg1;
  // The texts are stored by position, so the order of both lists is part of the contract with
  // whoever reads the Debtor. The seven before the postcode go to texts1 and the ten after it to
  // texts2: street is texts1[6], city texts2[0] and country texts2[1]. Swapping two entries would
  // still compile but would store them under each other's meaning.
  for (const QString* text :
       {&designation, &customerNumber, &salutation, &company, &name, &addition, &street})
    debtor.texts1.push_back(Utf8(*text));
  debtor.postcode = postcode;
  for (const QString* text : {&city, &country, &contactPerson, &phone, &fax, &email, &bank,
                              &bankCode, &accountNumber, &ibanSwift})
    debtor.texts2.push_back(Utf8(*text));
  debtor.termDays = termDays;
  debtor.discountDays = discountDays;
  debtor.discountHundredths = discountHundredths;
  debtor.notes = Utf8(notes);
  debtor.directDebit = directDebit;
  return Guarded(object_, [&] { return service_.CreateDebtor(Utf8(object_.Caller()), debtor); });
}
