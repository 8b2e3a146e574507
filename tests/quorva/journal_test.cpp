/*
 * Checks that journalizing carries a batch's amounts into the account balances and its lines into
 * the journal, as one step. The fixture posts a purchase as batch 1 and a sale as batch 2, then
 * runs the command-line program as a child process on the same books file. Effects are read by
 * opening the books again, so they have to be in the file. kJournalMovement states what the two
 * batches together do to each account, and batch movements and balances are compared with it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Books.h"
#include "HostErrors.h"
#include "HostService.h"
#include "Sqlite.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// A purchase (3400 to 1210) and a sale split into revenue and fee, as the module posts them.
const std::string kJournalPurchase =
    R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
// There is no line feed at the end, so the expected journal output adds one after each batch.
const std::string kJournalSale =
    "06.03.2012;14.03.2012;\"RE\";171;\"Verkauf 1\";1.199,56;1210;0;0;\"\";\"\";\"EUR\"\n"
    ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n"
    ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"";

class Journalizing : public ::testing::Test {
 protected:
  void SetUp() override {
    Books::Create(books_, 2012, true);
    // These books are local and closed when SetUp ends, before a child process opens the file.
    Books books(books_);
    HostService service(books);
    ASSERT_EQ(service.PostBatch(":1.1", kJournalPurchase, "RE", 170, 1, {"T-1"}), 0);
    ASSERT_EQ(service.PostBatch(":1.1", kJournalSale, "RE", 171, 1, {"T-2"}), 0);
  }
  std::map<std::int32_t, std::int64_t> Balances() {
    // The books are opened anew on each call, so the result shows what the child process has
    // written.
    Books books(books_);
    std::map<std::int32_t, std::int64_t> balances;
    for (const auto& a : books.Accounts()) balances[a.number] = a.balanceCents;
    return balances;
  }
  ProcessResult Quorva(std::vector<std::string> args) {
    args.insert(args.begin(), QuorvaExecutable());
    // The data folder is redirected into the temporary one, so a run neither reads nor changes the
    // user's own data.
    return RunProcess(args, {"XDG_DATA_HOME=" + folder_.Path() + "/data"});
  }
  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
};

// What each account gains from the two batches: debits add, credits take away; the sale's head
// line has no credit account, its split lines no debit account.
const std::map<std::int32_t, std::int64_t> kJournalMovement = {
    {1210, -123456 + 119956}, {3400, 123456}, {8400, -123456}, {4970, 3500}, {1000, 0}};

}  // namespace

TEST_F(Journalizing, TheBatchMovesBalancesOnlyWhenJournalized) {
  const auto before = Balances();
  {
    Books books(books_);
    HostService service(books);
    // Movements are worked out from the waiting lines while the balances stay put. Account 1210
    // gives 119956 in the sale and takes -123456 in the purchase, together -3500; crediting 4970
    // with -35,00 raises it by 3500.
    for (const auto& [account, cents] : kJournalMovement) {
      std::int16_t output = -1;
      EXPECT_EQ(service.GetAccountBatchMovement(account, output), cents) << account;
      EXPECT_EQ(output, 0);
    }
  }
  EXPECT_EQ(Balances(), before);

  // Without a batch number the waiting batches are journalized one after another, in ascending
  // order.
  const auto done = Quorva({"journalize", books_});
  ASSERT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(done.out,
            "Journalized batch 1 of " + books_ + "\nJournalized batch 2 of " + books_ + "\n");
  const auto after = Balances();
  for (const auto& [account, cents] : kJournalMovement)
    EXPECT_EQ(after.at(account), before.at(account) + cents) << account;

  Books books(books_);
  // Once the lines have left the batch they no longer count as movement; otherwise the amounts
  // would appear both there and in the balance.
  for (const auto& [account, cents] : kJournalMovement) EXPECT_EQ(books.BatchMovement(account), 0);
  EXPECT_TRUE(books.BatchTexts().empty());
  EXPECT_EQ(Quorva({"show", "journal", books_}).out, kJournalPurchase + "\n" + kJournalSale + "\n");
  // The codes stay known: a statement loaded again still finds its posted rows.
  EXPECT_EQ(books.FindPostedCodes({"T-1", "T-2"}).size(), 2U);
}

TEST_F(Journalizing, OneNamedBatchIsJournalizedAlone) {
  const auto before = Balances();
  ASSERT_EQ(Quorva({"journalize", books_, "2"}).exitCode, 0);
  const auto after = Balances();
  // Only the sale is carried over, so 1210 gains 119956, and 3400, which occurs just in batch 1,
  // keeps its balance.
  EXPECT_EQ(after.at(1210), before.at(1210) + 119956);
  EXPECT_EQ(after.at(3400), before.at(3400));
  Books books(books_);
  EXPECT_EQ(books.BatchTexts(), std::vector<std::string>{kJournalPurchase});
  EXPECT_EQ(books.BatchMovement(1210), -123456);
}

TEST_F(Journalizing, AJournalizedBatchCanNeitherBeRemovedNorJournalizedAgain) {
  ASSERT_EQ(Quorva({"journalize", books_, "1"}).exitCode, 0);
  const auto balances = Balances();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  // Exit code 1 means the books refuse a well-formed request; 2 means the arguments themselves are
  // wrong.
  const Case cases[] = {
      {{"remove-batch", books_, "1"}, 1, "is journalized"},
      {{"journalize", books_, "1"}, 1, "is journalized"},
      {{"journalize", books_, "9"}, 1, "hold no batch 9"},
      {{"journalize", books_, "x"}, 2, "not a batch number"},
      {{"journalize"}, 2, "journalize needs the path"},
  };
  for (const auto& c : cases) {
    const auto result = Quorva(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
  EXPECT_EQ(Balances(), balances);
  EXPECT_EQ(Quorva({"show", "journal", books_}).out, kJournalPurchase + "\n");

  // This takes the remaining batch 2. The next run finds nothing waiting, which counts as success
  // and not as an error.
  ASSERT_EQ(Quorva({"journalize", books_}).exitCode, 0);
  const auto nothing = Quorva({"journalize", books_});
  EXPECT_EQ(nothing.exitCode, 0);
  EXPECT_EQ(nothing.out, "Nothing to journalize: the batch of " + books_ + " is empty\n");
}

// Balances and lines move together or not at all.
TEST_F(Journalizing, AFailedJournalizingChangesNothing) {
  const auto before = Balances();
  {
    // The inner block closes this connection before the child process starts.
    Database db(books_, Database::Mode::OpenExisting);
    db.Execute(
        "CREATE TRIGGER full BEFORE INSERT ON journal "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  }
  const auto failed = Quorva({"journalize", books_});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("disk is full"), std::string::npos) << failed.err;
  EXPECT_EQ(Balances(), before);
  Books books(books_);
  // The 1 + 3 lines are still waiting and 1210 keeps its movement of -3500, so the run can be
  // repeated once the cause is gone.
  EXPECT_EQ(books.BatchTexts().size(), 4U);
  EXPECT_EQ(books.BatchMovement(1210), -3500);
}

TEST_F(Journalizing, AnUnknownAccountHasNoMovement) {
  Books books(books_);
  HostService service(books);
  // Starting at 0, the value for success, shows that the call itself sets the error.
  std::int16_t output = 0;
  EXPECT_EQ(service.GetAccountBatchMovement(9999, output), 0);
  EXPECT_EQ(output, host_errors::kNoAccount);
}
