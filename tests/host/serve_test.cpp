#include <QDBusMessage>

#include "BusFixture.h"

// quorva serve as a process on the bus: one per bus, gone with its bus, and its objects
// introspectable with the contract's signatures.

namespace {

class Serve : public BusFixture {};

QString Introspect(QDBusConnection connection, const char* path) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      "Quorva.Document", path, "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage reply = connection.call(call);
  return reply.arguments().value(0).toString();
}

// The in and out signatures of one method in introspection XML.
std::pair<std::string, std::string> Signatures(const QString& xml, const QString& method) {
  const qsizetype start = xml.indexOf("<method name=\"" + method + "\"");
  const qsizetype end = xml.indexOf("</method>", start);
  if (start < 0 || end < 0) return {"missing", "missing"};
  const QString body = xml.mid(start, end - start);
  std::string in, out;
  for (qsizetype pos = body.indexOf("<arg "); pos >= 0; pos = body.indexOf("<arg ", pos + 1)) {
    const QString arg = body.mid(pos, body.indexOf('>', pos) - pos);
    const qsizetype typeAt = arg.indexOf("type=\"") + 6;
    const std::string type = arg.mid(typeAt, arg.indexOf('"', typeAt) - typeAt).toStdString();
    (arg.contains("direction=\"out\"") ? out : in) += type;
  }
  return {in, out};
}

}  // namespace

TEST_F(Serve, IntrospectionShowsTheContract) {
  bus_.StartHost(books_);
  QDBusConnection connection = Connect();
  const QString document = Introspect(connection, "/Document");
  const QString books = Introspect(connection, "/Books");
  ASSERT_TRUE(document.contains("<interface name=\"Quorva.Document\">"));
  ASSERT_TRUE(books.contains("<interface name=\"Quorva.Books\">"));
  using Sig = std::pair<std::string, std::string>;
  EXPECT_EQ(Signatures(document, "GetBooks"), Sig("", "o"));
  EXPECT_EQ(Signatures(document, "GetBookingYear"), Sig("", "n"));
  EXPECT_EQ(Signatures(document, "GetErrorText"), Sig("n", "s"));
  EXPECT_EQ(Signatures(books, "GetDocumentRange"), Sig("n", "s"));
  EXPECT_EQ(Signatures(books, "GetDocumentNumber"), Sig("s", "i"));
  EXPECT_EQ(Signatures(books, "IncrementDocumentNumber"), Sig("s", "b"));
  EXPECT_EQ(Signatures(books, "AccountExists"), Sig("i", "n"));
  EXPECT_EQ(Signatures(books, "GetAccountBalance"), Sig("i", "in"));
  EXPECT_EQ(Signatures(books, "GetAccountInfo"), Sig("i", "nsnnnnnnnssn"));
  EXPECT_EQ(Signatures(books, "AddBookingsToBatch"), Sig("s", "n"));
  EXPECT_EQ(Signatures(books, "CreateDebtor"), Sig("nsssssssissssssssssnnnsn", "i"));
}

TEST_F(Serve, SecondHostOnTheSameBusIsRefused) {
  bus_.StartHost(books_);
  const auto second = Quorva({"serve", books_});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("already served"), std::string::npos) << second.err;
  EXPECT_TRUE(bus_.NameHasOwner("Quorva.Document"));
}

TEST_F(Serve, HostEndsWhenItsBusGoesAway) {
  bus_.StartHost(books_);
  bus_.StopDaemon();
  int exitCode = -1;
  ASSERT_TRUE(bus_.WaitForHostExit(30, exitCode)) << "quorva serve outlived its bus";
  EXPECT_EQ(exitCode, 0);
}

TEST_F(Serve, BooksThatCannotBeOpenedAreRefused) {
  const auto result = Quorva({"serve", folder_.Path() + "/none.db"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot open the books"), std::string::npos) << result.err;
  EXPECT_FALSE(bus_.NameHasOwner("Quorva.Document"));
}
