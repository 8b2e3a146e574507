// PayPal's own balance read from the statement and compared, row by row, with what is booked.
#include "import/Reconciliation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ReconciliationText.h"
#include "import/StatementReader.h"

namespace {

constexpr std::string_view kBalanceHeader =
    "Datum,Uhrzeit,Name,Art,Währung,Brutto,Gebühr,Guthaben,Auswirkung auf Guthaben\n";

StatementTable Statement(const std::string& rows, std::string_view header = kBalanceHeader) {
  StatementTable table;
  EXPECT_TRUE(SplitStatementText(std::string(header) + rows, table));
  return table;
}

std::optional<Reconciliation> ReconcileRows(const StatementTable& statement,
                                            const std::vector<std::int64_t>& booked) {
  return Reconcile(statement,
                   FindBalanceColumns(statement, "Guthaben", "Datum", "Brutto", "Gebühr"), booked);
}

// Funding 100,00, a sale of 40,00 with a fee of 1,06, a purchase of 12,50; oldest first.
const std::string kOldestFirst =
    "01.03.2026,10:00:00,Bank,Bankgutschrift,EUR,\"100,00\",\"0,00\",\"150,00\",Haben\n"
    "02.03.2026,11:00:00,Jörg,Website-Zahlung,EUR,\"40,00\",\"-1,06\",\"188,94\",Haben\n"
    "03.03.2026,12:00:00,Shop,Zahlung,EUR,\"-12,50\",\"0,00\",\"176,44\",Soll\n";

TEST(ReconciliationTest, BalanceBeforeAndAfterInEitherOrder) {
  const std::string newestFirst =
      "03.03.2026,12:00:00,Shop,Zahlung,EUR,\"-12,50\",\"0,00\",\"176,44\",Soll\n"
      "02.03.2026,11:00:00,Jörg,Website-Zahlung,EUR,\"40,00\",\"-1,06\",\"188,94\",Haben\n"
      "01.03.2026,10:00:00,Bank,Bankgutschrift,EUR,\"100,00\",\"0,00\",\"150,00\",Haben\n";
  const auto oldest = ReconcileRows(Statement(kOldestFirst), {10000, 3894, -1250});
  const auto newest = ReconcileRows(Statement(newestFirst), {-1250, 3894, 10000});
  for (const auto& result : {oldest, newest}) {
    ASSERT_TRUE(result);
    EXPECT_EQ(result->paypalBefore, 5000);
    EXPECT_EQ(result->paypalAfter, 17644);
    EXPECT_TRUE(result->gaps.empty());
  }
}

TEST(ReconciliationTest, RowsThatExplainADifferenceAreNamed) {
  struct Case {
    const char* name;
    std::string rows;
    std::vector<std::int64_t> booked;
    std::vector<RowGap> gaps;
    std::vector<bool> inBooksAlready = {};
  };
  const std::string hold =
      "04.03.2026,09:00:00,PayPal,Einbehaltung für offene Autorisierung,EUR,\"-50,00\",\"0,00\","
      "\"126,44\",Soll\n"
      "05.03.2026,09:00:00,PayPal,Rückbuchung allgemeiner Einbehaltung,EUR,\"50,00\",\"0,00\","
      "\"176,44\",Haben\n";
  const Case cases[] = {
      {"a funding left out",
       kOldestFirst,
       {0, 3894, -1250},
       {{0, 10000, 0, BalanceGap::NotBooked}}},
      {"a sale booked without its fee",
       kOldestFirst,
       {10000, 4000, -1250},
       {{1, 3894, 4000, BalanceGap::OtherAmount}}},
      {"a memo row booked",
       kOldestFirst + "04.03.2026,10:00:00,Max,Anforderung gesendet,EUR,\"20,00\",\"0,00\","
                      "\"176,44\",Memo\n",
       {10000, 3894, -1250, 2000},
       {{3, 0, 2000, BalanceGap::MovesNothing}}},
      {"a hold and its release, neither booked",
       kOldestFirst + hold,
       {10000, 3894, -1250, 0, 0},
       {{3, -5000, 0, BalanceGap::NotBooked}, {4, 5000, 0, BalanceGap::NotBooked}}},
      {"a row in another currency takes no part",
       kOldestFirst + "04.03.2026,10:00:00,Bob,Zahlung,USD,\"-10,00\",\"0,00\",\"-10,00\",Soll\n",
       {10000, 3894, -1250, 0},
       {}},
      // A statement that overlaps an earlier import: the row is in the books' balance before.
      {"a row booked by an earlier import",
       kOldestFirst,
       {0, 3894, -1250},
       {},
       {true, false, false}},
      {"only the rows an earlier import booked are excused",
       kOldestFirst,
       {0, 3894, 0},
       {{2, -1250, 0, BalanceGap::NotBooked}},
       {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementTable statement = Statement(c.rows);
    const auto result =
        Reconcile(statement, FindBalanceColumns(statement, "Guthaben", "Datum", "Brutto", "Gebühr"),
                  c.booked, c.inBooksAlready);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->gaps.size(), c.gaps.size());
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
      EXPECT_EQ(result->gaps[i].row, c.gaps[i].row);
      EXPECT_EQ(result->gaps[i].stepCents, c.gaps[i].stepCents);
      EXPECT_EQ(result->gaps[i].bookedCents, c.gaps[i].bookedCents);
      EXPECT_EQ(result->gaps[i].kind, c.gaps[i].kind);
    }
    EXPECT_EQ(result->paypalAfter, 17644);
  }
}

// A payment and the funding that paid for it in the same second: the column may dip below zero
// between them, and both are right when booked with their nets.
TEST(ReconciliationTest, RowsOfOneMomentAreTakenAsTheyCome) {
  const std::string rows =
      "06.03.2026,08:00:00,Shop,Zahlung,EUR,\"-30,00\",\"0,00\",\"-30,00\",Soll\n"
      "06.03.2026,08:00:00,Bank,Bankgutschrift,EUR,\"30,00\",\"0,00\",\"0,00\",Haben\n";
  const auto result = ReconcileRows(Statement(rows), {-3000, 3000});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->paypalBefore, 0);
  EXPECT_EQ(result->paypalAfter, 0);
  EXPECT_TRUE(result->gaps.empty());
}

// Rows of one minute whose times differ only in the last digit of the seconds: the time order
// still puts the earlier first, however the file lists them.
TEST(ReconciliationTest, TimeOrderGoesDownToTheLastDigitOfTheSeconds) {
  const std::string rows =
      "07.03.2026,08:00:02,Shop,Zahlung,EUR,\"-5,00\",\"0,00\",\"15,00\",Soll\n"
      "07.03.2026,08:00:01,Bank,Bankgutschrift,EUR,\"10,00\",\"0,00\",\"20,00\",Haben\n"
      "07.03.2026,08:00:03,Shop,Zahlung,EUR,\"-1,00\",\"0,00\",\"14,00\",Soll\n";
  const auto result = ReconcileRows(Statement(rows), {-500, 1000, -100});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->paypalBefore, 1000);
  EXPECT_EQ(result->paypalAfter, 1400);
  EXPECT_TRUE(result->gaps.empty());
}

// Times written without their leading zero ("8:00:02") order as texts, as do dates of another
// form: the same rows in any file order reconcile alike.
TEST(ReconciliationTest, TimesAndDatesOfAnotherFormStillOrderTheRows) {
  struct Case {
    const char* name;
    std::string rows;
    std::vector<std::int64_t> booked;
  };
  const std::vector<Case> cases = {
      {"short times, scrambled",
       "07.03.2026,8:00:02,Shop,Zahlung,EUR,\"-5,00\",\"0,00\",\"15,00\",Soll\n"
       "07.03.2026,8:00:01,Bank,Bankgutschrift,EUR,\"10,00\",\"0,00\",\"20,00\",Haben\n"
       "07.03.2026,8:00:03,Shop,Zahlung,EUR,\"-1,00\",\"0,00\",\"14,00\",Soll\n",
       {-500, 1000, -100}},
      {"one date of another form among the usual ones",
       "07.03.2026,08:00:02,Shop,Zahlung,EUR,\"-5,00\",\"0,00\",\"15,00\",Soll\n"
       "07.03.2026,08:00:01,Bank,Bankgutschrift,EUR,\"10,00\",\"0,00\",\"20,00\",Haben\n"
       "8.3.2026,08:00:03,Shop,Zahlung,EUR,\"-1,00\",\"0,00\",\"14,00\",Soll\n",
       {-500, 1000, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = ReconcileRows(Statement(c.rows), c.booked);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->paypalBefore, 1000);
    EXPECT_EQ(result->paypalAfter, 1400);
    EXPECT_TRUE(result->gaps.empty());
  }
}

TEST(ReconciliationTest, MonthEndsCarryBothBalances) {
  const std::string rows = kOldestFirst +
                           "02.04.2026,10:00:00,Bank,Bankgutschrift,EUR,\"10,00\",\"0,00\","
                           "\"186,44\",Haben\n";
  const auto result = ReconcileRows(Statement(rows), {10000, 3894, 0, 1000});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->monthEnds.size(), 2u);
  EXPECT_EQ(result->monthEnds[0].month, "03.2026");
  EXPECT_EQ(result->monthEnds[0].paypalCents, 17644);
  EXPECT_EQ(result->monthEnds[0].bookedCents, 13894);  // the purchase was left out
  EXPECT_EQ(result->monthEnds[1].month, "04.2026");
  EXPECT_EQ(result->monthEnds[1].paypalCents, 18644);
  EXPECT_EQ(result->monthEnds[1].bookedCents, 14894);
}

TEST(ReconciliationTest, NothingWithoutABalanceColumn) {
  const StatementTable statement = Statement("01.03.2026,Bank,\"100,00\"\n", "Datum,Name,Brutto\n");
  EXPECT_FALSE(ReconcileRows(statement, {10000}));
  // A balance column without a euro balance in it gives nothing either.
  EXPECT_FALSE(
      ReconcileRows(Statement("01.03.2026,10:00:00,B,A,USD,\"1,00\",,\"1,00\",Haben\n"), {0}));
}

}  // namespace

// Where the books stand at each month end: a row booked earlier and still in the batch counts
// from the month it belongs to, not before.
TEST(ReconciliationTest, MonthEndsOfBooksThatHoldRowsOfTheStatement) {
  Reconciliation paypal;
  paypal.paypalBefore = 5000;
  paypal.paypalAfter = 19775;
  paypal.inBooksCents = 5000;
  paypal.monthEnds = {{"01.2012", 5000, 0, 0}, {"02.2012", 19775, 9775, 5000}};
  const PaypalComparison told = ComparePaypal(paypal, {5000, 14775, 5000});
  EXPECT_EQ(told.beforeDiffers, "");
  EXPECT_EQ(told.afterDiffers, "");
  EXPECT_EQ(told.monthEndBooks, (std::vector<std::optional<std::int64_t>>{5000, 19775}));
  // A host that does not tell its batch: the balance alone, as before.
  const PaypalComparison untold = ComparePaypal(paypal, {5000, 14775, std::nullopt});
  EXPECT_EQ(untold.beforeDiffers, "");
  EXPECT_NE(untold.afterDiffers, "");
  EXPECT_EQ(untold.monthEndBooks, (std::vector<std::optional<std::int64_t>>{5000, 14775}));
  // Without books nothing is compared.
  EXPECT_EQ(ComparePaypal(paypal, {}).monthEndBooks,
            (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt}));
}

// A number far beyond any balance is no amount: read as one, it overflowed the sums.
TEST(ReconciliationTest, NumbersBeyondAnyBalanceCountAsNothing) {
  const std::pair<const char*, std::int64_t> cases[] = {{"-1.234,56", -123456},
                                                        {"10.000.000.000,00", 1'000'000'000'000},
                                                        {"10.000.000.000,01", 0},
                                                        {"1e30", 0},
                                                        {"99999999999999999999", 0},
                                                        {"-99999999999999999999,99", 0},
                                                        {"nan", 0},
                                                        {"-inf", 0}};
  for (const auto& [text, cents] : cases) EXPECT_EQ(AmountCents(text), cents) << text;
  const auto result =
      ReconcileRows(Statement("01.01.2024,1e30,0\n", "Datum,Brutto,Guthaben\n"), {0});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->paypalAfter, 0);
}
