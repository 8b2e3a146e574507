/*
 * Checks the running host from outside, through its replies, exit codes and name ownership on the
 * bus. Two tests compare introspection data with the contract: one against signatures written out
 * here, the other by putting busctl's output and the contract file through the same parser and
 * comparing whole maps. The remaining tests cover how the process starts and ends. A test that
 * needs a running host calls StartHost first, since the fixture class adds no setup of its own.
 */
#include <QDBusMessage>

#include "BusFixture.h"
#include "ContractXml.h"

// quorva serve as a process on the bus: one per bus, gone with its bus, and its objects
// introspectable with the contract's signatures, exactly as the contract file has them.

namespace {

class Serve : public BusFixture {};

// Blocks until the reply arrives. A reply without arguments yields an empty string, because
// value(0) gives an invalid QVariant past the end of the list.
QString Introspect(QDBusConnection connection, const char* path) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      "Quorva.Document", path, "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage reply = connection.call(call);
  return reply.arguments().value(0).toString();
}

using Sig = std::pair<std::string, std::string>;

// The in and out signatures of one method in introspection XML.
Sig Signatures(const QString& xml, const std::string& method) {
  const ContractMethods methods = ReadContractMethods(xml);
  const auto found = methods.find(method);
  // Differs from a method without arguments, which gives two empty strings, so an absent method
  // can't pass for one.
  if (found == methods.end()) return {"missing", "missing"};
  Sig signatures;
  for (const std::string& arg : found->second) {  // "direction type name"
    // For "out n year" the type starts at 4 and the next space is at 5, so "n" is appended to the
    // out side. Several arguments join in order: outputs i and n become "in".
    const std::size_t type = arg.find(' ') + 1;
    (arg.starts_with("out ") ? signatures.second : signatures.first) +=
        arg.substr(type, arg.find(' ', type) - type);
  }
  return signatures;
}

// The methods of one of the contract file's interfaces.
ContractMethods FileMethodsOf(const std::string& interface) {
  ContractMethods methods = ReadContractMethods(ContractFileXml());
  // The dot ends the interface name, so an interface whose longer name merely starts the same is
  // dropped.
  std::erase_if(methods, [&](const auto& m) { return !m.first.starts_with(interface + "."); });
  return methods;
}

}  // namespace

TEST_F(Serve, IntrospectionShowsTheContract) {
  bus_.StartHost(books_);
  QDBusConnection connection = Connect();
  const QString document = Introspect(connection, "/Document");
  const QString books = Introspect(connection, "/Books");
  EXPECT_EQ(Signatures(document, "Quorva.Document.GetBooks"), Sig("", "o"));
  EXPECT_EQ(Signatures(document, "Quorva.Document.GetBookingYear"), Sig("", "n"));
  EXPECT_EQ(Signatures(document, "Quorva.Document.GetErrorText"), Sig("n", "s"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.GetDocumentRange"), Sig("n", "s"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.GetDocumentNumber"), Sig("s", "i"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.IncrementDocumentNumber"), Sig("s", "b"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.AccountExists"), Sig("i", "n"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.GetAccountBalance"), Sig("i", "in"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.GetAccountInfo"), Sig("i", "nsnnnnnnnssn"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.AddBookingsToBatch"), Sig("s", "n"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.PostBatch"), Sig("ssiias", "n"));
  // Differs from PostBatch only in its first input: h, a Unix file descriptor, in place of the
  // string.
  EXPECT_EQ(Signatures(books, "Quorva.Books.PostBatchFromFile"), Sig("hsiias", "n"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.FindPostedTransactions"), Sig("as", "asasai"));
  EXPECT_EQ(Signatures(books, "Quorva.Books.CreateDebtor"), Sig("nsssssssissssssssssnnnsn", "i"));
}

TEST_F(Serve, BusctlShowsTheMethodsOfTheContractFile) {
  bus_.StartHost(books_);
  struct Case {
    const char* path;
    std::string interface;
  };
  for (const Case& c : {Case{"/Document", "Quorva.Document"}, Case{"/Books", "Quorva.Books"}}) {
    const ProcessResult shown = RunProcess(
        {BRISOLUX_BUSCTL, "--user", "introspect", "--xml-interface", "Quorva.Document", c.path},
        {bus_.AddressEnv()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const ContractMethods expected = FileMethodsOf(c.interface);
    // Two empty maps would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty()) << c.interface;
    EXPECT_EQ(ReadContractMethods(QString::fromStdString(shown.out)), expected) << shown.out;
  }
}

TEST_F(Serve, SecondHostOnTheSameBusIsRefused) {
  bus_.StartHost(books_);
  const auto second = Quorva({"serve", books_});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("already served"), std::string::npos) << second.err;
  // The refused process must leave the first host's name in place.
  EXPECT_TRUE(bus_.NameHasOwner("Quorva.Document"));
}

TEST_F(Serve, HostEndsWhenItsBusGoesAway) {
  bus_.StartHost(books_);
  bus_.StopDaemon();
  // Not 0, so the final check can't pass on the start value.
  int exitCode = -1;
  ASSERT_TRUE(bus_.WaitForHostExit(30, exitCode)) << "quorva serve outlived its bus";
  EXPECT_EQ(exitCode, 0);
}

TEST_F(Serve, BooksThatCannotBeOpenedAreRefused) {
  const auto result = Quorva({"serve", folder_.Path() + "/none.db"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot open the books"), std::string::npos) << result.err;
  // No host was started here, so an owner could only be the refused process.
  EXPECT_FALSE(bus_.NameHasOwner("Quorva.Document"));
}
