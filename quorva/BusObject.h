#pragma once

#include <QByteArray>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>
#include <type_traits>
#include <utility>

#include "Books.h"
#include "contract/AccountInfoFields.h"
#include "contract/DebtorFields.h"

class HostService;

// One of the host's objects on the bus, behind the adaptors that qdbusxml2cpp generates from
// contract/Quorva.xml (QuorvaAdaptors.h): /Document carries DocumentAdaptor, /Books BooksAdaptor,
// and each adaptor calls the methods of its interface here. They translate the wire types, name
// the caller (Qt D-Bus hands the call's context to the parent of the registered adaptor, this
// object) and leave the work to HostService. Any failure ends the call with a D-Bus error whose
// message the module shows.
class BusObject : public QObject, public QDBusContext {
  Q_OBJECT

 public:
  BusObject(QObject* parent, HostService& service);

  // Quorva.Document
  QDBusObjectPath GetBooks();
  short GetBookingYear();
  QString GetErrorText(short number);

  // Quorva.Books
  QString GetDocumentRange(short first);
  int GetDocumentNumber(const QString& range);
  bool IncrementDocumentNumber(const QString& range);
  short AccountExists(int account);
  int GetAccountBalance(int account, short& output);
  qlonglong GetAccountBatchMovement(int account, short& output);
  short AddBookingsToBatch(const QString& records);
  short PostBatch(const QString& records, const QString& range, int firstNumber, int count,
                  const QStringList& codes);
  short PostBatchFromFile(const QDBusUnixFileDescriptor& records, const QString& range,
                          int firstNumber, int count, const QStringList& codes);
  short PostBatchWithGross(const QString& records, const QString& range, int firstNumber, int count,
                           const QStringList& codes, const QList<qlonglong>& grossCents);
  short PostBatchFromFileWithGross(const QDBusUnixFileDescriptor& records, const QString& range,
                                   int firstNumber, int count, const QStringList& codes,
                                   const QList<qlonglong>& grossCents);
  QStringList FindPostedTransactions(const QStringList& codes, QStringList& ranges,
                                     QList<int>& numbers);
  QList<int> FindPostedRows(const QStringList& codes, const QList<qlonglong>& grossCents,
                            QStringList& ranges, QList<int>& numbers);
  QList<int> FindPostedRowsPacked(const QByteArray& packedRows, QStringList& ranges,
                                  QList<int>& numbers);

  // The adaptor passes the eleven outputs in contract order; they are filled from the account's
  // fields in that order.
  template <typename... Outputs>
  short GetAccountInfo(int account, Outputs&... outputs) {
    Books::Account info;
    const short result = FindAccountInfo(account, info);
    contract::WithAccountInfoFields(std::as_const(info), [&](const auto&... field) {
      (Assign(outputs, Wire(field.value)), ...);
    });
    return result;
  }

  // The adaptor passes the 24 arguments in contract order; they fill the debtor's fields in
  // that order.
  template <typename... Arguments>
  int CreateDebtor(const Arguments&... arguments) {
    Books::Debtor debtor;
    contract::WithDebtorFields(
        debtor, [&](const auto&... field) { (Assign(field.value, Native(arguments)), ...); });
    return StoreDebtor(debtor);
  }

 private:
  // A field's type must be the wire type's own, so that a contract change cannot narrow a value.
  template <typename To, typename From>
  static void Assign(To& to, From&& from) {
    static_assert(std::is_same_v<To, std::remove_cvref_t<From>>);
    to = std::forward<From>(from);
  }
  static QString Wire(const std::string& text) { return QString::fromStdString(text); }
  static short Wire(short number) { return number; }
  static std::string Native(const QString& text) { return text.toStdString(); }
  static short Native(short number) { return number; }
  static int Native(int number) { return number; }

  std::string Caller() const;
  short FindAccountInfo(int account, Books::Account& info);
  int StoreDebtor(const Books::Debtor& debtor);

  HostService& service_;
};
