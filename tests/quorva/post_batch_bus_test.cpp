/*
 * Posts the same purchases to a served host over a private bus by two routes, as a string argument
 * and as a file descriptor, and expects the same refusal and the same success from both. The
 * fixture makes demo books of 2012 by command line, then starts the host on them, then connects to
 * its bus. Post and ErrorText ask the host, while Show runs the program again on the books file,
 * so the replies and the stored data are checked apart.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <memory>

#include "contract/BusNames.h"
#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

// Both hand-overs of a posting, the string of PostBatch and the file of PostBatchFromFile, reach
// the same checks of the head lines: a served host refuses a misnumbered batch either way.

namespace {

// The number goes into field 4 unchecked, so a test can make head lines that disagree with the
// numbers announced to Post.
QString Purchase(int number) {
  return QString(R"(05.03.2012;14.03.2012;"RE";%1;"Bestellung";10,00;3400;1210;0;"";"";"EUR")")
             .arg(number) +
         "\n";
}

enum class Route { Text, File };

class PostBatchOverTheBus : public ::testing::TestWithParam<Route> {
 protected:
  PostBatchOverTheBus() {
    const auto init = RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    EXPECT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
    connection_ = QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), kName);
  }
  ~PostBatchOverTheBus() override { QDBusConnection::disconnectFromBus(kName); }

  // The call's result number, or -1 when it ended with a D-Bus error.
  int Post(const QString& records, int first, int count) {
    const bool file = GetParam() == Route::File;
    QDBusMessage call =
        QDBusMessage::createMethodCall(contract::kBusName, contract::kBooksPath, "Quorva.Books",
                                       file ? "PostBatchFromFile" : "PostBatch");
    if (file) {
      const QByteArray bytes = records.toUtf8();
      const int descriptor = memfd_create("test-batch", MFD_CLOEXEC);
      EXPECT_EQ(write(descriptor, bytes.constData(), static_cast<std::size_t>(bytes.size())),
                bytes.size());
      QDBusUnixFileDescriptor handed;
      // giveFileDescriptor hands over ownership without making a duplicate, so the descriptor is
      // not closed here.
      handed.giveFileDescriptor(descriptor);
      call << QVariant::fromValue(handed);
    } else {
      call << records;
    }
    QStringList codes;
    // Codes are numbered by row from zero: first 170 and count 2 give T-170-0 and T-170-1.
    for (int row = 0; row < count; ++row) codes << QString("T-%1-%2").arg(first).arg(row);
    call << QString("RE") << first << count << codes;
    const QDBusMessage reply = connection_.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      ADD_FAILURE() << reply.errorMessage().toStdString();
      return -1;
    }
    return reply.arguments().value(0).toInt();
  }

  std::string ErrorText(int number) {
    QDBusMessage call = QDBusMessage::createMethodCall(contract::kBusName, contract::kDocumentPath,
                                                       "Quorva.Document", "GetErrorText");
    // The cast chooses the D-Bus type INT16; a plain int would be sent as INT32.
    call << QVariant::fromValue(static_cast<short>(number));
    return connection_.call(call).arguments().value(0).toString().toStdString();
  }

  std::string Show(const char* what) {
    return RunProcess({QuorvaExecutable(), "show", what, books_}).out;
  }

  static constexpr const char* kName = "quorva-post-batch-test";
  TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;
  // A placeholder, as QDBusConnection has no default constructor; the fixture's constructor
  // assigns the real connection.
  QDBusConnection connection_ = QDBusConnection(QString());
};

INSTANTIATE_TEST_SUITE_P(Routes, PostBatchOverTheBus, ::testing::Values(Route::Text, Route::File),
                         [](const auto& route) {
                           return route.param == Route::Text ? "Text" : "File";
                         });

}  // namespace

TEST_P(PostBatchOverTheBus, RefusesMisnumberedHeadLinesAndStoresNothing) {
  const int refused = Post(Purchase(5) + Purchase(5), 170, 2);
  EXPECT_EQ(refused, 304);
  EXPECT_EQ(ErrorText(refused).rfind("Fehler in Buchungszeile 1: Feld 4 ", 0), 0u)
      << ErrorText(refused);
  EXPECT_EQ(Show("batch"), "");
  EXPECT_EQ(Show("codes"), "");
  EXPECT_EQ(Show("ranges"), "RE\t170\nPP\t1\nBA\t1\n");

  // The refused batch left 170 as the next number, so the same first number is accepted now, and
  // two documents move the range to 172.
  EXPECT_EQ(Post(Purchase(170) + Purchase(171), 170, 2), 0);
  EXPECT_EQ(Show("ranges"), "RE\t172\nPP\t1\nBA\t1\n");
  EXPECT_EQ(Show("codes"), "T-170-0\tRE\t170\t1\nT-170-1\tRE\t171\t1\n");
}
