#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>

class HostService;

// An object of the host on the bus. Qt D-Bus hands the call's context (the caller, the error
// reply) to the registered object, not to its adaptor, so the adaptors ask this one.
class BusObject : public QObject, public QDBusContext {
  Q_OBJECT

 public:
  explicit BusObject(QObject* parent) : QObject(parent) {}
  QString Caller() const { return message().service(); }
};

// The host's two objects on the bus, as the module's contract fixes them. Each slot translates
// the wire types and names the caller; the work is HostService's. A failure of the books ends
// the call with a D-Bus error whose message the module shows.

class DocumentAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Quorva.Document")

 public:
  DocumentAdaptor(BusObject* parent, HostService& service);

 public slots:
  QDBusObjectPath GetBooks();
  short GetBookingYear();
  QString GetErrorText(short number);

 private:
  BusObject& object_;
  HostService& service_;
};

class BooksAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Quorva.Books")

 public:
  BooksAdaptor(BusObject* parent, HostService& service);

 public slots:
  QString GetDocumentRange(short first);
  int GetDocumentNumber(const QString& range);
  bool IncrementDocumentNumber(const QString& range);
  short AccountExists(int account);
  int GetAccountBalance(int account, short& output);
  short GetAccountInfo(int account, QString& out1, short& out2, short& out3, short& out4,
                       short& out5, short& out6, short& out7, short& out8, QString& out9,
                       QString& out10, short& out11);
  short AddBookingsToBatch(const QString& records);
  int CreateDebtor(short arg1, const QString& designation, const QString& customerNumber,
                   const QString& salutation, const QString& company, const QString& name,
                   const QString& addition, const QString& street, int postcode,
                   const QString& city, const QString& country, const QString& contactPerson,
                   const QString& phone, const QString& fax, const QString& email,
                   const QString& bank, const QString& bankCode, const QString& accountNumber,
                   const QString& ibanSwift, short termDays, short discountDays,
                   short discountHundredths, const QString& notes, short directDebit);

 private:
  BusObject& object_;
  HostService& service_;
};

inline constexpr const char* kDocumentPath = "/Document";
inline constexpr const char* kBooksPath = "/Books";
inline constexpr const char* kBusName = "Quorva.Document";
