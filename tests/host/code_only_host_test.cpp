// A quorva from before the books kept posted rows' amounts knows neither PostBatchWithGross nor
// FindPostedRows. The client learns that from the host's first answer, hands it the codes alone
// and asks it by code: every row of a posted code then counts as posted, as it always did there.
#include <unistd.h>

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QThread>
#include <map>
#include <mutex>
#include <optional>

#include "BusFixture.h"
#include "host/dbus/DbusHost.h"

namespace {

// Answers the methods scripted for it and keeps what each call carried; any other method is
// unknown to it, as the newer methods are to an older host.
class CodeOnlyObject : public QDBusVirtualObject {
 public:
  explicit CodeOnlyObject(std::map<QString, QVariantList> answers) : answers_(std::move(answers)) {}

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(message.member());
      if (message.member().startsWith("PostBatch")) {
        const QVariantList arguments = message.arguments();
        posted_ = {ReadRecords(arguments.at(0)), arguments.at(4).toStringList()};
      }
      if (message.member() == "FindPostedTransactions")
        askedCodes_ = message.arguments().at(0).toStringList();
    }
    const auto found = answers_.find(message.member());
    if (found == answers_.end()) {
      // What a quorva of that time answers (its adaptor's own error, seen over the bus).
      connection.send(message.createErrorReply(
          QDBusError::UnknownMethod,
          QString("No such method '%1' in interface '%2' at object "
                  "path '%3' (signature '%4')")
              .arg(message.member(), message.interface(), message.path(), message.signature())));
      return true;
    }
    connection.send(message.createReply(found->second));
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  struct Posted {
    std::string records;
    QStringList codes;
  };
  QStringList Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  Posted LastPosted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }
  QStringList AskedCodes() {
    std::lock_guard lock(mutex_);
    return askedCodes_;
  }

 private:
  // The records as a string, or read from the file as the host reads it: from its first byte.
  static std::string ReadRecords(const QVariant& argument) {
    if (argument.canConvert<QString>() && argument.metaType().id() == QMetaType::QString)
      return argument.toString().toStdString();
    const int descriptor = argument.value<QDBusUnixFileDescriptor>().fileDescriptor();
    std::string records(4096, '\0');
    const ssize_t read = pread(descriptor, records.data(), records.size(), 0);
    records.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    return records;
  }

  std::map<QString, QVariantList> answers_;
  std::mutex mutex_;
  QStringList calls_;
  Posted posted_;
  QStringList askedCodes_;
};

QVariant Number(short value) {
  return QVariant::fromValue(value);
}

class CodeOnlyHost : public BusFixture {
 protected:
  explicit CodeOnlyHost(QVariantList findAnswer = {QStringList{"P-1"}, QStringList{"RE"},
                                                   QVariant::fromValue(QList<int>{170})},
                        std::map<QString, QVariantList> newerAnswers = {})
      : books_(WithNewer(
            {
                {"PostBatch", {Number(0)}},
                {"PostBatchFromFile", {Number(0)}},
                {"FindPostedTransactions", std::move(findAnswer)},
            },
            std::move(newerAnswers))) {
    thread_.start();  // the client blocks its thread while it waits
    document_.moveToThread(&thread_);
    books_.moveToThread(&thread_);
    EXPECT_TRUE(hostConnection_.registerVirtualObject("/Document", &document_));
    EXPECT_TRUE(hostConnection_.registerVirtualObject("/Books", &books_));
  }
  ~CodeOnlyHost() override {
    hostConnection_.unregisterObject("/Document");
    hostConnection_.unregisterObject("/Books");
    thread_.quit();
    thread_.wait();
  }

  static std::map<QString, QVariantList> WithNewer(std::map<QString, QVariantList> answers,
                                                   std::map<QString, QVariantList> newer) {
    answers.merge(newer);
    return answers;
  }

  QDBusConnection hostConnection_ = Connect();
  QThread thread_;
  CodeOnlyObject document_{{{"GetBooks", {QVariant::fromValue(QDBusObjectPath("/Books"))}}}};
  CodeOnlyObject books_;
};

using Answers = std::vector<std::optional<PostedTransaction>>;

}  // namespace

// A payout and its reversal share the code P-1; the host knows the code only, so both count as
// posted. After the first refusal the client asks by code straight away.
TEST_F(CodeOnlyHost, RowsAreFoundByTheirCodeAlone) {
  DbusHost host(Connect(), hostConnection_.baseService());
  const std::vector<PostedRowKey> rows = {{"P-1", -19990}, {"P-1", 19990}, {"T-2", -500}};
  const Answers expected = {PostedTransaction{"P-1", "RE", 170},
                            PostedTransaction{"P-1", "RE", 170}, std::nullopt};
  EXPECT_EQ(host.FindPostedRows(rows), expected);
  EXPECT_EQ(books_.AskedCodes(), (QStringList{"P-1", "P-1", "T-2"}));
  EXPECT_EQ(host.FindPostedRows(rows), expected);
  EXPECT_EQ(books_.Calls(), (QStringList{"FindPostedRowsPacked", "FindPostedRows",
                                         "FindPostedTransactions", "FindPostedTransactions"}));
}

namespace {
// A quorva that keeps amounts but predates the packed question: it answers FindPostedRows
// (here: the second row asked is posted as RE 171).
class HostWithoutPackedRows : public CodeOnlyHost {
 protected:
  HostWithoutPackedRows()
      : CodeOnlyHost({QStringList{}, QStringList{}, QVariant::fromValue(QList<int>{})},
                     {{"FindPostedRows",
                       {QVariant::fromValue(QList<int>{1}), QStringList{"RE"},
                        QVariant::fromValue(QList<int>{171})}}}) {}
};
}  // namespace

// The rows are asked packed first; a host without that method is asked by FindPostedRows, with
// amounts, from then on, and its answer goes to the rows asked.
TEST_F(HostWithoutPackedRows, RowsAreAskedByTheListsInstead) {
  DbusHost host(Connect(), hostConnection_.baseService());
  const std::vector<PostedRowKey> rows = {{"P-1", -19990}, {"P-1", 19990}, {"T-2", -500}};
  const Answers expected = {std::nullopt, PostedTransaction{"P-1", "RE", 171}, std::nullopt};
  EXPECT_EQ(host.FindPostedRows(rows), expected);
  EXPECT_EQ(host.FindPostedRows(rows), expected);
  EXPECT_EQ(books_.Calls(),
            (QStringList{"FindPostedRowsPacked", "FindPostedRows", "FindPostedRows"}));
}

// The batch goes to the older method with the codes alone, by the route it would have taken,
// and a file handed over once more is read from its first byte.
TEST_F(CodeOnlyHost, PostingHandsOverTheCodesAlone) {
  const std::string records =
      R"(05.03.2012;14.03.2012;"RE";170;"Auszahlung";199,90;1360;1210;0;"";"";"EUR")";
  struct Case {
    DbusHost::BatchRoute route;
    QStringList calls;
  };
  const Case cases[] = {
      {DbusHost::BatchRoute::FileWhereThePeerTakesOne,
       {"PostBatchFromFileWithGross", "PostBatchFromFile", "PostBatchFromFile"}},
      {DbusHost::BatchRoute::Text, {"PostBatchWithGross", "PostBatch", "PostBatch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls.front().toStdString());
    const QStringList before = books_.Calls();
    DbusHost host(Connect(), hostConnection_.baseService(), c.route);
    EXPECT_EQ(host.PostBatch(records, "RE", 170, 1, {{"P-1", -19990}}), 0);
    EXPECT_EQ(books_.LastPosted().records, records);
    EXPECT_EQ(books_.LastPosted().codes, QStringList{"P-1"});
    EXPECT_EQ(host.PostBatch(records, "RE", 171, 1, {{"P-2", -100}}), 0);
    EXPECT_EQ(books_.LastPosted().codes, QStringList{"P-2"});
    EXPECT_EQ(books_.Calls().mid(before.size()), c.calls);
  }
}

namespace {
// An older host whose answer by code has a range and a number fewer than codes.
class CodeOnlyHostAnsweringWrongly : public CodeOnlyHost {
 protected:
  CodeOnlyHostAnsweringWrongly()
      : CodeOnlyHost(
            {QStringList{"P-1", "T-2"}, QStringList{"RE"}, QVariant::fromValue(QList<int>{170})}) {}
};
}  // namespace

TEST_F(CodeOnlyHostAnsweringWrongly, NoValueIsTakenFromTheAnswerByCode) {
  DbusHost host(Connect(), hostConnection_.baseService());
  try {
    host.FindPostedRows({{"P-1", 100}, {"T-2", 200}});
    ADD_FAILURE() << "the answer was taken";
  } catch (const HostError& error) {
    EXPECT_STREQ(error.what(),
                 "Das Buchhaltungsprogramm hat auf FindPostedTransactions ungültig geantwortet.");
  }
}
