#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include <QDBusConnectionInterface>

#include "BusFixture.h"
#include "host/dbus/DbusHost.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/DemoBatch.h"
#include "support/DemoHost.h"

namespace {

const std::string kPurchase =
    R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
const std::vector<std::string> kSale = {
    R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1.199,56;1210;0;0;"";"";"EUR")",
    R"(;;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR")",
    R"(;;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR")"};

// Every argument different, so that one arriving in another's place shows.
DebtorArgs Debtor(const std::string& designation) {
  DebtorArgs a;
  a.designation = designation;
  a.customerNumber = "K-7";
  a.salutation = "Frau";
  a.company = "Muster GmbH";
  a.name = "Erika Mustermann";
  a.addition = "2. OG";
  a.street = "Hauptstraße 1";
  a.postcode = 1067;
  a.city = "Dresden";
  a.country = "DE";
  a.contactPerson = "Max Muster";
  a.phone = "0351 1234";
  a.fax = "0351 1235";
  a.email = "erika@example.org";
  a.bank = "Sparkasse";
  a.bankCode = "85050300";
  a.accountNumber = "1234567";
  a.ibanSwift = "DE02120300000000202051";
  a.termDays = 14;
  a.discountDays = 7;
  a.discountHundredths = 200;
  a.notes = "aus PayPal";
  a.directDebit = 1;
  return a;
}

// The text of the HostError that call ends with, or "no HostError".
template <typename Call>
std::string HostErrorText(Call call) {
  try {
    call();
  } catch (const HostError& error) {
    return error.what();
  }
  return "no HostError";
}

class DbusHostTest : public BusFixture {
 protected:
  DbusHostTest() { bus_.StartHost(books_); }
  std::unique_ptr<Host> AttachNew() { return DbusHostLocator(Connect()).Attach(); }
};

}  // namespace

TEST_F(DbusHostTest, EveryOperationAnswersForTheDemoBooks) {
  auto host = AttachNew();
  EXPECT_TRUE(host->IsAttached());
  EXPECT_EQ(host->GetBookingYear(), 2012);
  EXPECT_EQ(host->GetDocumentRange(1), "RE");
  EXPECT_EQ(host->GetDocumentRange(0), "PP");
  EXPECT_EQ(host->GetDocumentRange(0), "BA");
  EXPECT_EQ(host->GetDocumentRange(0), "");
  EXPECT_EQ(host->GetDocumentNumber("RE"), 170);
  EXPECT_TRUE(host->IncrementDocumentNumber("RE"));
  EXPECT_EQ(host->GetDocumentNumber("RE"), 171);
  EXPECT_FALSE(host->IncrementDocumentNumber("XX"));
  EXPECT_NE(host->AccountExists(1210), 0);
  EXPECT_EQ(host->AccountExists(1211), 0);

  std::int16_t output = -1;
  EXPECT_EQ(host->GetAccountBalance(1210, output), 123456);
  EXPECT_EQ(output, 0);

  const AccountInfo revenue = host->GetAccountInfo(8400);
  EXPECT_EQ(revenue.result, 0);
  EXPECT_EQ(revenue.name, "Erlöse 19 % USt");
  EXPECT_EQ(revenue.TaxKey(), 3);
  EXPECT_FALSE(revenue.IgnoresTaxKey());
  EXPECT_NE(host->GetAccountInfo(3400).TaxKey(), 0);
  EXPECT_EQ(host->GetAccountInfo(1210).TaxKey(), 0);
  const AccountInfo missing = host->GetAccountInfo(4711);
  EXPECT_NE(missing.result, 0);
  EXPECT_FALSE(host->GetErrorText(missing.result).empty());

  EXPECT_EQ(host->AddBookingsToBatch(""), 0);
  EXPECT_EQ(host->CreateDebtor(Debtor("Max Mustermann")), 10001);
  EXPECT_EQ(host->CreateDebtor(Debtor("Erika Mustermann")), 10002);
  const std::int32_t refused = host->CreateDebtor(Debtor(""));
  EXPECT_LT(refused, 10001);
  EXPECT_EQ(host->GetErrorText(static_cast<std::int16_t>(refused)),
            "Die Bezeichnung des Debitors fehlt.");

  const auto debtors = Quorva({"show", "debtors", books_}).out;
  EXPECT_NE(debtors.find("10001\t1\tMax Mustermann\tK-7\tFrau\tMuster GmbH\tErika Mustermann\t"
                         "2. OG\tHauptstraße 1\t01067\tDresden\tDE\tMax Muster\t0351 1234\t"
                         "0351 1235\terika@example.org\tSparkasse\t85050300\t1234567\t"
                         "DE02120300000000202051\t14\t7\t200\taus PayPal\t1\n"),
            std::string::npos)
      << debtors;
}

TEST_F(DbusHostTest, EveryAccountInfoOutputArrivesInItsPlace) {
  const auto set = RunProcess(
      {"/usr/bin/sqlite3", books_,
       "UPDATE accounts SET reserved_2 = 2, reserved_3 = 3, ignore_tax_key = 4, reserved_5 = 5, "
       "reserved_7 = 7, reserved_8 = 8, reserved_text_9 = 'neun', reserved_text_10 = 'zehn', "
       "reserved_11 = 11 WHERE number = 8400"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const AccountInfo info = AttachNew()->GetAccountInfo(8400);
  EXPECT_EQ(info.result, 0);
  EXPECT_EQ(info.name, "Erlöse 19 % USt");
  EXPECT_EQ(info.reserved2, 2);
  EXPECT_EQ(info.reserved3, 3);
  EXPECT_EQ(info.ignoreTaxKey, 4);
  EXPECT_EQ(info.reserved5, 5);
  EXPECT_EQ(info.taxKey, 3);
  EXPECT_EQ(info.reserved7, 7);
  EXPECT_EQ(info.reserved8, 8);
  EXPECT_EQ(info.reservedText9, "neun");
  EXPECT_EQ(info.reservedText10, "zehn");
  EXPECT_EQ(info.reserved11, 11);
}

TEST_F(DbusHostTest, BatchWithABadThirdLineStoresNothingAndNamesLineThree) {
  auto host = AttachNew();
  const std::string bad = R"(05.03.2012;14.03.2012;"RE";174;"X";1,00;3400;1210;0;"";"";"USD")";
  const std::int16_t number =
      host->AddBookingsToBatch(kPurchase + "\n" + kPurchase + "\n" + bad + "\n" + kPurchase + "\n");
  EXPECT_NE(number, 0);
  const std::string text = host->GetErrorText(number);
  EXPECT_NE(text.find("Buchungszeile 3"), std::string::npos) << text;
  EXPECT_TRUE(StoredBatch().empty());
}

TEST_F(DbusHostTest, SaleIsStoredLineByLineAsItArrived) {
  auto host = AttachNew();
  EXPECT_EQ(host->AddBookingsToBatch(kSale[0] + "\n" + kSale[1] + "\n" + kSale[2] + "\n"), 0);
  EXPECT_EQ(host->AddBookingsToBatch(kPurchase), 0);
  std::vector<std::string> expected = kSale;
  expected.push_back(kPurchase);
  EXPECT_EQ(StoredBatch(), expected);
}

TEST_F(DbusHostTest, DocumentRangeCursorIsKeptPerCaller) {
  auto first = AttachNew();
  auto second = AttachNew();
  EXPECT_EQ(first->GetDocumentRange(1), "RE");
  EXPECT_EQ(first->GetDocumentRange(0), "PP");
  EXPECT_EQ(second->GetDocumentRange(1), "RE");
  EXPECT_EQ(first->GetDocumentRange(0), "BA");
  EXPECT_EQ(second->GetDocumentRange(0), "PP");
  EXPECT_EQ(first->GetDocumentRange(0), "");
  EXPECT_EQ(second->GetDocumentRange(0), "BA");
}

TEST_F(DbusHostTest, HundredThousandLinesInOneCall) {
  auto host = AttachNew();
  EXPECT_EQ(host->AddBookingsToBatch(DemoBatchText(100000)), 0);
  EXPECT_EQ(StoredBatch().size(), 100000u);
}

// PostBatch hands the records over as a memory file where the bus passes files, and as a string
// otherwise; the books must not tell the two apart.
class PostBatchRoute : public DbusHostTest,
                       public ::testing::WithParamInterface<DbusHost::BatchRoute> {
 protected:
  std::unique_ptr<Host> AttachByRoute() {
    QDBusConnection connection = Connect();
    // Else the file route would quietly go as text, and this test would not see the file.
    EXPECT_TRUE(
        connection.connectionCapabilities().testFlag(QDBusConnection::UnixFileDescriptorPassing));
    const QString owner = connection.interface()->serviceOwner("Quorva.Document").value();
    return std::make_unique<DbusHost>(connection, owner, GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Routes, PostBatchRoute,
                         ::testing::Values(DbusHost::BatchRoute::FileWhereThePeerTakesOne,
                                           DbusHost::BatchRoute::Text),
                         [](const auto& route) {
                           return route.param == DbusHost::BatchRoute::Text ? "Text" : "File";
                         });

TEST_P(PostBatchRoute, StoresAndAdvancesOrRefusesWhenTheRangeMoved) {
  auto host = AttachByRoute();
  const std::string sale = kSale[0] + "\n" + kSale[1] + "\n" + kSale[2];
  EXPECT_EQ(host->PostBatch(sale, "RE", 170, 1, {{"T-1", 123456}}), 0);
  EXPECT_EQ(host->GetDocumentNumber("RE"), 171);
  const std::int16_t moved = host->PostBatch(kPurchase, "RE", 170, 1, {{"T-2", -123456}});
  EXPECT_NE(moved, 0);
  EXPECT_NE(host->GetErrorText(moved).find("Buchungseinstellung erneut"), std::string::npos)
      << host->GetErrorText(moved);
  EXPECT_EQ(StoredBatch(), kSale);
  EXPECT_EQ(host->GetDocumentNumber("RE"), 171);
  EXPECT_EQ(host->PostBatch("", "", 0, 0, {}), 0);  // an empty run with no range chosen
}

// Posted rows come back with their range and number, each asked row answered in its place, by
// code and gross amount: the same code with another amount (a reversal) is not the posted row.
TEST_P(PostBatchRoute, FindPostedRowsAnswersThePostedRowsByCodeAndAmount) {
  auto host = AttachByRoute();
  using Answers = std::vector<std::optional<PostedTransaction>>;
  EXPECT_EQ(host->FindPostedRows({{"T-1", -123456}, {"T-2", 0}}), Answers(2));
  // The sale is the second row: its head line carries the second number.
  std::string secondSale = kSale[0];
  secondSale.replace(secondSale.find(";170;"), 5, ";171;");
  const std::string two = kPurchase + "\n" + secondSale + "\n" + kSale[1] + "\n" + kSale[2];
  ASSERT_EQ(host->PostBatch(two, "RE", 170, 2, {{"T-1", -123456}, {"Zürich-2", 123456}}), 0);
  EXPECT_EQ(host->FindPostedRows({{"X", 0},
                                  {"Zürich-2", 123456},
                                  {"", 0},
                                  {"T-1", -123456},
                                  {"T-1", 123456},
                                  {"T-1", -123456}}),
            (Answers{std::nullopt, PostedTransaction{"Zürich-2", "RE", 171}, std::nullopt,
                     PostedTransaction{"T-1", "RE", 170}, std::nullopt,
                     PostedTransaction{"T-1", "RE", 170}}));
  EXPECT_TRUE(host->FindPostedRows({}).empty());
}

namespace {

// One distinct transaction code per posted row.
std::vector<PostedRowKey> Codes(int rows) {
  static int batch = 0;
  ++batch;
  std::vector<PostedRowKey> codes;
  for (int row = 0; row < rows; ++row) {
    std::string code = "B";  // appended, not a literal before a temporary (GCC 12 -Wrestrict)
    code += std::to_string(batch);
    code += '-';
    code += std::to_string(row);
    codes.push_back({std::move(code), row});
  }
  return codes;
}

// The head lines of a record text: every line but the split lines, which begin with ";;".
int HeadLines(const std::string& records) {
  int heads = 0;
  std::size_t at = 0;
  while (at < records.size()) {
    if (records.compare(at, 2, ";;") != 0) ++heads;
    const std::size_t end = records.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return heads;
}

}  // namespace

// quorva killed while a hand-over of 100,000 lines is under way, at moments spread over the
// time such a call takes: the books hold the whole batch with the range advanced, or neither.
TEST_F(DbusHostTest, KilledDuringPostBatchLeavesAllOrNothing) {
  using Clock = std::chrono::steady_clock;
  const std::string records = DemoBatchText(100000);
  const int heads = HeadLines(records);

  // One undisturbed hand-over, by which the moments of the others are timed.
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(AttachNew()->PostBatch(records, "RE", 170, heads, Codes(heads)), 0);
  const Clock::duration whole = Clock::now() - start;
  BooksState state = ReadBooksState(books_);
  ASSERT_EQ(state.lines, 100000);
  ASSERT_EQ(state.nextNumber, 170 + heads);

  int stored = 0, notStored = 0;
  for (double fraction : {0.05, 0.25, 0.5, 0.75, 0.95}) {
    SCOPED_TRACE(fraction);
    const BooksState before = ReadBooksState(books_);
    auto host = AttachNew();
    const pid_t quorva = bus_.HostPid();
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(whole * fraction));
      kill(quorva, SIGKILL);
    });
    std::int16_t result = -1;
    std::string lostText;  // the host went away before it answered
    // Numbered from where the range stands, so that the host would take it whole.
    const std::string numbered =
        DemoBatchText(100000, static_cast<std::int64_t>(before.nextNumber));
    try {
      result = host->PostBatch(numbered, "RE", static_cast<std::int32_t>(before.nextNumber), heads,
                               Codes(heads));
    } catch (const HostError& error) {
      lostText = error.what();
    }
    killer.join();
    bus_.AwaitHostGone();

    const BooksState after = ReadBooksState(books_);
    EXPECT_EQ(after.integrity, "ok");
    const bool all = after.lines == before.lines + 100000 &&
                     after.nextNumber == before.nextNumber + heads &&
                     after.codes == before.codes + heads;
    const bool none = after.lines == before.lines && after.nextNumber == before.nextNumber &&
                      after.codes == before.codes;
    EXPECT_TRUE(all || none) << "lines " << before.lines << " -> " << after.lines << ", range "
                             << before.nextNumber << " -> " << after.nextNumber << ", codes "
                             << before.codes << " -> " << after.codes;
    if (result == 0) {
      EXPECT_TRUE(all);  // an accepted batch stays accepted
    }
    if (!lostText.empty()) {
      EXPECT_EQ(lostText.rfind(kHostGoneText, 0), 0u) << lostText;
      // A batch stored without an answer: the user is told to look before posting again.
      if (all) {
        EXPECT_NE(lostText.find(kHostGoneOutcomeUnknownText), std::string::npos);
      }
    }
    (all ? stored : notStored) += 1;

    bus_.StartHost(books_);
  }
  std::cout << "[ moments ] whole " << std::chrono::duration<double>(whole).count()
            << " s; batch stored " << stored << "x, not stored " << notStored << "x\n";
}

TEST_F(DbusHostTest, FailingBooksEndTheCallWithTheHostsMessage) {
  auto host = AttachNew();
  const auto dropped = RunProcess({"/usr/bin/sqlite3", books_, "DROP TABLE ranges"});
  ASSERT_EQ(dropped.exitCode, 0) << dropped.err;
  try {
    host->GetDocumentRange(1);
    FAIL() << "no HostError";
  } catch (const HostError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("Die Buchhaltungsdaten konnten nicht gelesen oder geschrieben werden"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(host->GetBookingYear(), 2012);  // the host itself is still there
}

TEST_F(DbusHostTest, StoppedHostIsAHostErrorAndIsNotStartedAgain) {
  ASSERT_EQ(Quorva({"register", books_}).exitCode, 0);  // the bus could start it: it must not
  bus_.ReloadConfig();
  auto host = AttachNew();
  bus_.StopHost();
  // The bus's own texts are English and name its internals; the user reads what happened.
  EXPECT_EQ(HostErrorText([&] { host->GetBookingYear(); }), kHostGoneText);
  // A write to a host that has gone: the text starts the same, whether or not the bus could
  // still tell that the call never arrived.
  EXPECT_EQ(HostErrorText([&] { host->AddBookingsToBatch(kPurchase); }).rfind(kHostGoneText, 0),
            0u);
  EXPECT_FALSE(bus_.NameHasOwner("Quorva.Document"));
}

TEST_F(DbusHostTest, LostBusConnectionIsAHostErrorWithText) {
  auto host = AttachNew();
  bus_.StopDaemon();
  EXPECT_EQ(HostErrorText([&] { host->GetBookingYear(); }), kHostGoneText);
}

TEST_F(DbusHostTest, AttachingToANameWithoutAHostIsAHostError) {
  EXPECT_THROW(DbusHost(Connect(), ":1.4711"), HostError);
}
