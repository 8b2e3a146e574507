/*
 * Sends batches to the host as open descriptors and checks the number returned, the error text and
 * what was stored. Each test builds a descriptor, usually through MemoryFileWith or Handed, passes
 * it to Post, and has ErrorText turn a refusal's number into words. StoredBatch then shows whether
 * a record reached the books.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <functional>

#include "BusFixture.h"
#include "contract/BusNames.h"
#include "contract/HostLimits.h"

// PostBatchFromFile as any caller could use it: the host reads the records from the descriptor
// it is given, and refuses, storing nothing, what is not a readable regular file of a size it
// takes.

namespace {

// Range RE and number 170 are the same ones Post sends as arguments. The line ends in a newline,
// which the stored record does not have.
const std::string kPurchaseLine =
    R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")"
    "\n";

class PostBatchFromFile : public BusFixture {
 protected:
  PostBatchFromFile() {
    bus_.StartHost(books_);
    connection_ = Connect();
  }

  // The call's answer: its result number, or -1 when it ended with a D-Bus error.
  int Post(const QDBusUnixFileDescriptor& file, int count) {
    QDBusMessage call = QDBusMessage::createMethodCall(contract::kBusName, contract::kBooksPath,
                                                       "Quorva.Books", "PostBatchFromFile");
    // One code for each record announced: a count of 1 sends just "T-0".
    QStringList codes;
    for (int i = 0; i < count; ++i) codes << QString("T-%1").arg(i);
    call << QVariant::fromValue(file) << QString("RE") << 170 << count << codes;
    const QDBusMessage reply = connection_.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      // ADD_FAILURE records the failure and lets the function go on to return; an ASSERT would not
      // compile in a function returning int.
      ADD_FAILURE() << reply.errorMessage().toStdString();
      return -1;
    }
    return reply.arguments().value(0).toInt();
  }

  // Ask right after the call concerned: a text can name a line and field, which the number alone
  // does not hold. The cast makes the argument a 16-bit integer on the bus.
  std::string ErrorText(int number) {
    QDBusMessage call = QDBusMessage::createMethodCall(contract::kBusName, contract::kDocumentPath,
                                                       "Quorva.Document", "GetErrorText");
    call << QVariant::fromValue(static_cast<short>(number));
    return connection_.call(call).arguments().value(0).toString().toStdString();
  }

  // Only a starting value, as the type has no default constructor; the constructor assigns the
  // real connection once the host is started.
  QDBusConnection connection_ = QDBusConnection(QString());
};

// A descriptor the test owns; handed over as a copy.
QDBusUnixFileDescriptor Handed(int descriptor) {
  QDBusUnixFileDescriptor file;
  // Takes the descriptor over without duplicating it: it is closed with the last copy of the
  // wrapper, so callers must not close it themselves.
  file.giveFileDescriptor(descriptor);
  return file;
}

QDBusUnixFileDescriptor MemoryFileWith(const std::string& bytes) {
  const int descriptor = memfd_create("test-batch", MFD_CLOEXEC);
  EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  return Handed(descriptor);
}

}  // namespace

TEST_F(PostBatchFromFile, ReadsTheFileFromItsFirstByteWhereverItsOffsetStands) {
  QDBusUnixFileDescriptor file = MemoryFileWith(kPurchaseLine);
  // A descriptor passed over the bus shares its offset with the sender's. Standing at the end, a
  // plain read in the host would return 0 bytes, so this passes only if the host reads from
  // position 0.
  ASSERT_EQ(lseek(file.fileDescriptor(), 0, SEEK_END), static_cast<off_t>(kPurchaseLine.size()));
  EXPECT_EQ(Post(file, 1), 0);
  EXPECT_EQ(StoredBatch(),
            std::vector<std::string>{kPurchaseLine.substr(0, kPurchaseLine.size() - 1)});
}

TEST_F(PostBatchFromFile, RefusesWhatIsNotAReadableFileOfATakenSize) {
  struct Case {
    const char* name;
    // A function, so that each descriptor is opened only when its case runs and is closed after
    // its Post.
    std::function<QDBusUnixFileDescriptor(const std::string& folder)> open;
    int expected;
    const char* text;
  };
  const Case cases[] = {
      {"a pipe, whose end could be held back forever",
       [](const std::string&) {
         int ends[2];
         EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
         EXPECT_EQ(write(ends[1], kPurchaseLine.data(), kPurchaseLine.size()),
                   static_cast<ssize_t>(kPurchaseLine.size()));
         // With the write end closed, a reader would get the whole valid record and then end of
         // file. The refusal therefore rests on the descriptor being a pipe, not on its content.
         close(ends[1]);
         return Handed(ends[0]);
       },
       116, "nicht lesen"},
      {"a file open for writing only",
       [](const std::string& folder) {
         const std::string path = folder + "/write-only";
         const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
         // The content is a valid record, so only the access mode can be the reason for the
         // refusal.
         EXPECT_EQ(write(descriptor, kPurchaseLine.data(), kPurchaseLine.size()),
                   static_cast<ssize_t>(kPurchaseLine.size()));
         return Handed(descriptor);
       },
       116, "nicht lesen"},
      {"an empty file open for writing only, which no read would fail on",
       [](const std::string& folder) {
         // At size 0 a host that reads just as many bytes as the file holds would never call read,
         // so the mode itself has to be checked.
         const std::string path = folder + "/empty-write-only";
         return Handed(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
       },
       116, "nicht lesen"},
      {"an empty file opened as a path only",
       [](const std::string& folder) {
         const std::string path = folder + "/empty-path-only";
         // Created first, because O_PATH ignores O_CREAT. Such a descriptor can be queried for
         // type and size but not read, and its access mode bits look like O_RDONLY, so a check for
         // write-only would miss it.
         close(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
         return Handed(open(path.c_str(), O_PATH | O_CLOEXEC));
       },
       116, "nicht lesen"},
      {"a folder",
       [](const std::string& folder) {
         return Handed(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
       },
       116, "nicht lesen"},
      {"a file one byte over the limit, refused unread (it is sparse: nothing to read)",
       [](const std::string&) {
         const int descriptor = memfd_create("oversize", MFD_CLOEXEC);
         // Sets the size without writing any data. Type and mode are acceptable here, which leaves
         // the size as the only ground for refusal, hence 115 instead of 116.
         EXPECT_EQ(ftruncate(descriptor, static_cast<off_t>(host_limits::kMaxBatchBytes + 1)), 0);
         return Handed(descriptor);
       },
       115, "größer als"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int result = Post(c.open(folder_.Path()), 1);
    EXPECT_EQ(result, c.expected);
    EXPECT_NE(ErrorText(result).find(c.text), std::string::npos) << ErrorText(result);
  }
  EXPECT_TRUE(StoredBatch().empty());
  // The range was never advanced: the first number still takes the batch.
  EXPECT_EQ(Post(MemoryFileWith(kPurchaseLine), 1), 0);
}

// The file is read as the string of PostBatch would be: the parser's refusals stand.
TEST_F(PostBatchFromFile, BytesTheBusWouldNotCarryInAStringAreRefusedByLineAndField) {
  // Overwrites the 4 of "4711" with a NUL and keeps the length. That text is the fifth field,
  // after two dates, the range and the number, which is why the error names Feld 5. A D-Bus string
  // cannot contain a NUL, but a file can.
  const std::string withNul =
      std::string(kPurchaseLine).replace(kPurchaseLine.find("4711"), 1, 1, '\0');
  const int result = Post(MemoryFileWith(withNul), 1);
  EXPECT_EQ(result, 113);
  EXPECT_NE(ErrorText(result).find("Buchungszeile 1: Feld 5"), std::string::npos)
      << ErrorText(result);
  EXPECT_TRUE(StoredBatch().empty());
}
