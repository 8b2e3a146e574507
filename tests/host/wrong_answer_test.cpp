#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QThread>
#include <functional>
#include <map>

#include "BusFixture.h"
#include "host/dbus/DbusHost.h"

// A host that answers outside the contract: the client takes no value from a reply whose
// signature is not exactly the contract's, and says on which call the host answered wrongly.

namespace {

// Answers each method with the values set for it, whatever the contract says.
class ScriptedObject : public QDBusVirtualObject {
 public:
  explicit ScriptedObject(std::map<QString, QVariantList> answers) : answers_(std::move(answers)) {}

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const auto found = answers_.find(message.member());
    if (found == answers_.end()) {
      // A method it was given no answer for is one it lacks, as quorva's adaptor tells it.
      connection.send(message.createErrorReply(
          QDBusError::UnknownMethod, QString("No such method '%1'").arg(message.member())));
      return true;
    }
    connection.send(message.createReply(found->second));
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

 private:
  std::map<QString, QVariantList> answers_;
};

QVariant Short(short value) {
  return QVariant::fromValue(value);
}

class WrongAnswers : public BusFixture {
 protected:
  WrongAnswers() {
    // The client blocks its thread while it waits, so the objects answer from one of their own.
    thread_.start();
    document_.moveToThread(&thread_);
    books_.moveToThread(&thread_);
    EXPECT_TRUE(hostConnection_.registerVirtualObject("/Document", &document_));
    EXPECT_TRUE(hostConnection_.registerVirtualObject("/Books", &books_));
  }
  ~WrongAnswers() override {
    hostConnection_.unregisterObject("/Document");
    hostConnection_.unregisterObject("/Books");
    thread_.quit();
    thread_.wait();
  }

  QDBusConnection hostConnection_ = Connect();
  QThread thread_;
  ScriptedObject document_{{
      {"GetBooks", {QVariant::fromValue(QDBusObjectPath("/Books"))}},
      {"GetBookingYear", {2012}},                       // i, not n
      {"GetErrorText", {QString("Fehler"), Short(1)}},  // one value too many
  }};
  ScriptedObject books_{{
      {"GetDocumentRange", {QString("RE")}},  // right
      {"GetDocumentNumber", {Short(170)}},    // n, not i
      {"AccountExists", {Short(1), Short(1)}},
      {"GetAccountBalance", {123456}},  // the output is missing
      {"GetAccountInfo", {Short(0), QString("Kasse")}},
      {"AddBookingsToBatch", {}},
      {"CreateDebtor", {QString("10001")}},
      // The contract's signature, but a range and a number fewer than rows.
      {"FindPostedRows",
       {QVariant::fromValue(QList<int>{0, 1}), QStringList{"RE"},
        QVariant::fromValue(QList<int>{170})}},
  }};
};

}  // namespace

namespace {
// A host that knows the packed question and answers it with a position out of order.
class WrongPackedAnswer : public WrongAnswers {
 protected:
  WrongPackedAnswer() {
    packedBooks_.moveToThread(&thread_);
    hostConnection_.unregisterObject("/Books");
    EXPECT_TRUE(hostConnection_.registerVirtualObject("/Books", &packedBooks_));
  }
  // Its object goes before the fixture's thread would stop: the thread stops here.
  ~WrongPackedAnswer() override {
    hostConnection_.unregisterObject("/Books");
    thread_.quit();
    thread_.wait();
  }

  ScriptedObject packedBooks_{{
      {"FindPostedRowsPacked",
       {QVariant::fromValue(QList<int>{1, 0}), QStringList{"RE", "RE"},
        QVariant::fromValue(QList<int>{170, 171})}},
  }};
};
}  // namespace

TEST_F(WrongPackedAnswer, NoValueIsTakenFromIt) {
  DbusHost host(Connect(), hostConnection_.baseService());
  try {
    host.FindPostedRows({{"T1", 100}, {"T2", 200}});
    ADD_FAILURE() << "the answer was taken";
  } catch (const HostError& error) {
    EXPECT_STREQ(error.what(),
                 "Das Buchhaltungsprogramm hat auf FindPostedRowsPacked ungültig geantwortet.");
  }
}

TEST_F(WrongAnswers, NoValueIsTakenFromAnAnswerOutsideTheContract) {
  DbusHost host(Connect(), hostConnection_.baseService());
  EXPECT_EQ(host.GetDocumentRange(1), "RE");  // the scripted host answers what it should here

  struct Case {
    const char* method;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"GetBookingYear", [&] { host.GetBookingYear(); }},
      {"GetErrorText", [&] { host.GetErrorText(1); }},
      {"GetDocumentNumber", [&] { host.GetDocumentNumber("RE"); }},
      {"AccountExists", [&] { host.AccountExists(1000); }},
      {"GetAccountBalance",
       [&] {
         std::int16_t output = 0;
         host.GetAccountBalance(1000, output);
       }},
      {"GetAccountInfo", [&] { host.GetAccountInfo(1000); }},
      {"AddBookingsToBatch", [&] { host.AddBookingsToBatch(""); }},
      {"CreateDebtor", [&] { host.CreateDebtor(DebtorArgs{}); }},
      {"FindPostedRows",
       [&] {
         host.FindPostedRows({{"T1", 100}, {"T2", 200}});
       }},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.method << ": the answer was taken";
    } catch (const HostError& error) {
      EXPECT_EQ(error.what(), "Das Buchhaltungsprogramm hat auf " + std::string(c.method) +
                                  " ungültig geantwortet.");
    }
  }
}
