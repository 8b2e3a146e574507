/*
 * Starts a real host on a private bus and calls it as a client would, to check the error name that
 * reaches the caller. The fixture creates demo books, starts the host on them and opens a
 * connection of its own; Call then sends one method call and waits for its reply. The order is
 * fixed: the books must exist before the host starts, and the host must run before a call is made.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QStringList>

#include "contract/BusNames.h"
#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

// On the wire: a call that is the caller's error ends with D-Bus's own name for invalid
// arguments, and the host goes on answering.

namespace {

class CallerErrorsOverTheBus : public ::testing::Test {
 protected:
  CallerErrorsOverTheBus() {
    // A failed init is reported with EXPECT, since the ASSERT macros return from the function and
    // cannot be used in a constructor.
    const auto init = RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    EXPECT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
    connection_ = QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), kName);
  }
  // Qt keeps connections by name, so this one is dropped by name; otherwise a later connectToBus
  // with the same name would get the old connection back.
  ~CallerErrorsOverTheBus() override { QDBusConnection::disconnectFromBus(kName); }

  QDBusMessage Call(const char* method, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(contract::kBusName, contract::kBooksPath,
                                                       "Quorva.Books", method);
    call.setArguments(arguments);
    return connection_.call(call);
  }

  static constexpr const char* kName = "quorva-caller-errors-test";
  // Members are built in this order and destroyed in reverse: books_ needs the folder's path, and
  // bus_ goes before the folder that holds its books.
  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;
  QDBusConnection connection_ = QDBusConnection(QString());
};

}  // namespace

TEST_F(CallerErrorsOverTheBus, AreRepliedAsInvalidArguments) {
  // The first call gives two codes but only one number; the second has a NUL inside its six bytes.
  const QList<QVariant> wrongCalls[] = {
      {QStringList{"P-1", "P-2"}, QVariant::fromValue(QList<qlonglong>{1})},
      {QVariant::fromValue(QByteArray("P-1\0-1", 6))},
  };
  const char* methods[] = {"FindPostedRows", "FindPostedRowsPacked"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(methods[i]);
    const QDBusMessage reply = Call(methods[i], wrongCalls[i]);
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_FALSE(reply.errorMessage().isEmpty());
  }
  // A well-formed call on the same connection shows that the refusals did not end the host.
  const QDBusMessage answered =
      Call("FindPostedRows", {QStringList{"P-1"}, QVariant::fromValue(QList<qlonglong>{1})});
  EXPECT_EQ(answered.type(), QDBusMessage::ReplyMessage) << answered.errorMessage().toStdString();
}
