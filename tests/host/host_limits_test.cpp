#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "BusFixture.h"
#include "support/FileBytes.h"

// quorva probed over the bus as a hostile or careless caller would: every call is answered with an
// error, nothing is stored, and the host answers a plain call promptly afterwards.

namespace {

const std::string kPurchaseRecord =
    R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";

// A short timeout: a host that stopped reading its connection would time out here.
constexpr int kPromptMs = 10'000;
// Long enough for the largest messages under the sanitizers.
constexpr int kLargeCallMs = 300'000;

class HostLimits : public BusFixture {
 protected:
  HostLimits() {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in quarantine (256 MB) to catch late uses; that memory
    // is the sanitizer's, not the host's, and would count in the peak read below.
    setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
#endif
    bus_.StartHost(books_);
    unsetenv("ASAN_OPTIONS");
  }

  QDBusMessage Call(const char* path, const char* interface, const char* method,
                    const QVariantList& arguments, int timeoutMs = kPromptMs) {
    QDBusMessage call = QDBusMessage::createMethodCall("Quorva.Document", path, interface, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    return connection_.call(call, QDBus::Block, timeoutMs);
  }
  QDBusMessage Books(const char* method, const QVariantList& arguments, int timeoutMs = kPromptMs) {
    return Call("/Books", "Quorva.Books", method, arguments, timeoutMs);
  }

  // The error number a call answered, or a failure when it answered something else.
  int Number(const QDBusMessage& reply) {
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).toInt();
  }
  std::string ErrorText(int number) {
    const QDBusMessage reply = Call("/Document", "Quorva.Document", "GetErrorText",
                                    {QVariant::fromValue(static_cast<short>(number))});
    return reply.arguments().value(0).toString().toStdString();
  }
  void ExpectYearPromptly() {
    const QDBusMessage year = Call("/Document", "Quorva.Document", "GetBookingYear", {});
    ASSERT_EQ(year.type(), QDBusMessage::ReplyMessage) << year.errorMessage().toStdString();
    EXPECT_EQ(year.arguments().value(0).toInt(), 2012);
  }
  std::size_t PeakMemoryBytes() {
    std::ifstream status("/proc/" + std::to_string(bus_.HostPid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    ADD_FAILURE() << "no VmHWM for the host";
    return 0;
  }

  QDBusConnection connection_ = Connect();
};

QVariantList DebtorArguments() {
  QVariantList a;
  a << QVariant::fromValue(short{1});
  for (int i = 0; i < 7; ++i) a << QString("Text %1").arg(i);
  a << 1067;
  for (int i = 0; i < 10; ++i) a << QString("Text %1").arg(i + 7);
  a << QVariant::fromValue(short{14}) << QVariant::fromValue(short{7})
    << QVariant::fromValue(short{200}) << QString("Notiz") << QVariant::fromValue(short{0});
  return a;
}

}  // namespace

// libdbus paused reading at 63 MB of unfreed messages and Qt never resumed it: one such message
// used to leave the host owning its name and never answering again.
TEST_F(HostLimits, OversizeBatchesAreRefusedAndTheHostAnswersAfterEach) {
  struct Case {
    const char* what;
    std::size_t bytes;
    char fill;
    int number;
  };
  const Case cases[] = {
      {"64 MB of one field", 64u << 20, 'A', 114},  // the field is too long
      {"just above the batch limit", 100'000'001, '\n', 115},
      {"120 MB", 120u << 20, 'A', 115},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QDBusMessage reply =
        Books("AddBookingsToBatch", {QString(static_cast<qsizetype>(c.bytes), QChar(c.fill))},
              kLargeCallMs);
    EXPECT_EQ(Number(reply), c.number);
    ExpectYearPromptly();
  }
  EXPECT_EQ(ErrorText(115),
            "Der Buchungstext ist größer als 100000000 Bytes und wurde nicht angenommen.");
  EXPECT_EQ(StoredBatch(), std::vector<std::string>{});
  // And a real batch still goes in.
  EXPECT_EQ(Number(Books("AddBookingsToBatch", {QString::fromStdString(kPurchaseRecord)})), 0);
  EXPECT_EQ(StoredBatch(), std::vector<std::string>{kPurchaseRecord});
}

// The line splitter used to collect every field before it counted them: 50 MB of ";" took 20 s
// and 2.6 GB. The time the host adds is measured against the same text sent to a method that does
// not exist, which Qt refuses after it has read and decoded the message, so that the bus's own
// transport of 50 MB (seconds on a loaded machine) is not counted.
// How fast the refusal comes is host_batch_bench's to measure; here: the answer and the memory.
TEST_F(HostLimits, FiftyMegabytesOfSemicolonsAreRefusedSmall) {
  const QString hostile(50'000'000, QChar(';'));
  const QDBusMessage reply = Books("AddBookingsToBatch", {hostile}, kLargeCallMs);
  EXPECT_EQ(Number(reply), 101);  // not twelve fields
  const std::size_t peak = PeakMemoryBytes();
  EXPECT_LT(peak, 300u << 20);
  std::cout << "50 MB of \";\": host peak " << (peak >> 20) << " MB\n";
  ExpectYearPromptly();
  EXPECT_EQ(ErrorText(101),
            "Fehler in Buchungszeile 1: Die Zeile hat nicht genau zwölf durch "
            "\";\" getrennte Felder.");
}

TEST_F(HostLimits, RecordsWithControlCharactersAreRefusedWithTheirLine) {
  const std::string bad =
      "05.03.2012;14.03.2012;\"RE\";173;\"\x1b[2J\";1,00;3400;1210;0;\"\";\"\";\"EUR\"";
  const QDBusMessage reply =
      Books("AddBookingsToBatch", {QString::fromStdString(kPurchaseRecord + "\n" + bad + "\n")});
  const int number = Number(reply);
  EXPECT_EQ(number, 113);
  EXPECT_NE(ErrorText(number).find("Buchungszeile 2: Feld 5 enthält ein unzulässiges Zeichen"),
            std::string::npos)
      << ErrorText(number);
  EXPECT_EQ(StoredBatch(), std::vector<std::string>{});
  ExpectYearPromptly();
}

TEST_F(HostLimits, BadDebtorsAreRefusedAndNothingIsStored) {
  struct Case {
    const char* what;
    std::function<void(QVariantList&)> spoil;
    const char* says;
  };
  const QString megabyte(1 << 20, QChar('x'));
  const std::vector<Case> cases = {
      {"blank designation", [](auto& a) { a[1] = QString("   "); }, "Bezeichnung"},
      {"line feed", [](auto& a) { a[1] = QString("Erika\nMuster"); }, "Argument 2 "},
      {"escape", [](auto& a) { a[9] = QString("\x1b]0;x\x07"); }, "Argument 10 "},
      {"seventeen 1 MB texts",
       [&](auto& a) {
         for (int i = 1; i < a.size(); ++i)
           if (a[i].typeId() == QMetaType::QString) a[i] = megabyte;
       },
       "länger als 4000 Bytes"},
      {"negative postcode", [](auto& a) { a[8] = -1; }, "Argument 9 "},
      {"negative days", [](auto& a) { a[19] = QVariant::fromValue(short{-5}); }, "Argument 20 "},
      {"flag 2", [](auto& a) { a[23] = QVariant::fromValue(short{2}); }, "Argument 24 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVariantList arguments = DebtorArguments();
    c.spoil(arguments);
    const QDBusMessage reply = Books("CreateDebtor", arguments, kLargeCallMs);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const int number = reply.arguments().value(0).toInt();
    EXPECT_GT(number, 0);
    EXPECT_LT(number, 10001);
    EXPECT_NE(ErrorText(number).find(c.says), std::string::npos) << ErrorText(number);
    ExpectYearPromptly();
  }
  EXPECT_EQ(Quorva({"show", "debtors", books_}).out, "");
  const QDBusMessage good = Books("CreateDebtor", DebtorArguments());
  EXPECT_EQ(good.arguments().value(0).toInt(), 10001);
}

// Only the contract's methods: no QObject property can be read or set through the bus.
TEST_F(HostLimits, NoPropertiesAreExported) {
  for (const char* path : {"/Document", "/Books"}) {
    for (const char* interface : {"", "Quorva.Books", "Quorva.Document"}) {
      SCOPED_TRACE(std::string(path) + " " + interface);
      const QDBusMessage set = Call(path, "org.freedesktop.DBus.Properties", "Set",
                                    {QString(interface), QString("objectName"),
                                     QVariant::fromValue(QDBusVariant(QString("owned")))});
      EXPECT_EQ(set.type(), QDBusMessage::ErrorMessage);
      const QDBusMessage get = Call(path, "org.freedesktop.DBus.Properties", "Get",
                                    {QString(interface), QString("objectName")});
      EXPECT_EQ(get.type(), QDBusMessage::ErrorMessage);
      const QDBusMessage all =
          Call(path, "org.freedesktop.DBus.Properties", "GetAll", {QString(interface)});
      if (all.type() == QDBusMessage::ReplyMessage) {
        EXPECT_TRUE(qdbus_cast<QVariantMap>(all.arguments().value(0)).isEmpty());
      }
    }
  }
  for (const char* slot : {"deleteLater", "destroyed", "Caller", "Forget"}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Books(slot, {}).type(), QDBusMessage::ErrorMessage);
  }
  ExpectYearPromptly();
}
