/*
 * Tests the posting run on its own, with a table of plain values, a fake host and a scripted
 * screen in place of the real window. A run goes over the rows twice: the first pass checks rows,
 * currency, accounts and booking year, the second builds the records, which then go to the host in
 * one call. The run returns its outcome and ShowPostingOutcome turns that into a message, so the
 * tests call the two in this order. The fake host keeps its ranges and posted rows from run to
 * run, and tests that run twice build on that. Most checks look at the host's call log and the
 * screen's messages, which show how far a run got.
 */
#include "posting/PostingRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/CaseKind.h"
#include "import/ImportColumns.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"

namespace {

using Texts = std::vector<std::string>;
using Postings = std::vector<FakeHost::Posting>;

// The main window reduced to what the run asks of it: its rows as values, the "Aktiv" boxes, a
// row check whose verdict the test sets, and the range box.
class TableWindow : public PostingWindow {
 public:
  // caseText: the case as the row shows it, any text.
  void AddRow(bool active, const std::string& caseText, const std::string& debit,
              const std::string& credit, const std::string& feeAccount, const std::string& date,
              const std::string& gross, const std::string& fee, const std::string& text) {
    // The three lists grow together and share the row index. The case text is kept beside the kind
    // read from it, because IsRowActive compares the text itself.
    boxes.push_back(active);
    caseTexts.push_back(caseText);
    rows.push_back({CaseKindOf(caseText), debit, credit, feeAccount, date, gross, fee, text});
  }
  void AddTransfer(bool active = true, const std::string& date = "02.01.2012") {
    AddRow(active, "Umbuchung (ein)", "1210", "1360", "", date, "100,00", "", "Einzahlung");
  }
  void AddPurchase(const std::string& text = "Kauf Leuchtmittel") {
    AddRow(true, "Kauf", "4980", "1210", "", "03.01.2012", "-12,50", "", text);
  }
  // The fee is negative, so the record's first line shows 40,00 - 1,06 = 38,94.
  void AddSale(const std::string& text = "Verkauf Lampe") {
    AddRow(true, "Verkauf", "1210", "8400", "4970", "04.01.2012", "40,00", "-1,06", text);
  }

  int RowCount() const override { return static_cast<int>(rows.size()); }
  // Only the very text of an ignored row makes it inactive, as in the window.
  bool IsRowActive(int row) const override {
    const auto at = static_cast<std::size_t>(row);
    // A ticked box is not enough: a row whose text is that of the ignored case counts as inactive,
    // is not checked and gets no number.
    return boxes[at] && caseTexts[at] != ::CaseText(CaseKind::Ignore);
  }
  // Notes the row before giving the verdict, so checkedRows also contains the row at which a run
  // stopped.
  bool CheckRow(int row) override {
    checkedRows.push_back(row);
    return failingRows.count(row) == 0;
  }
  CaseKind Case(int row) const override { return rows[static_cast<std::size_t>(row)].kind; }
  PostingRow Row(int row) const override { return rows[static_cast<std::size_t>(row)]; }
  std::string RangeText() const override { return range; }
  // A row without an entry gives the empty text, like a statement that has no currency column. The
  // run lets such a row pass.
  std::string Currency(int row) const override {
    auto found = currencies.find(row);
    return found == currencies.end() ? std::string() : found->second;
  }
  std::string TransactionCode(int row) const override {
    auto found = codes.find(row);
    return found == codes.end() ? std::string() : found->second;
  }

  // Public, so that a test can spoil a single cell after adding a good row.
  std::vector<PostingRow> rows;
  std::vector<bool> boxes;
  std::vector<std::string> caseTexts;
  std::string range = "RE";
  std::map<int, std::string> currencies;  // the statement's "Währung" per row; none: empty
  std::map<int, std::string> codes;       // the statement's "Transaktionscode" per row
  std::set<int> failingRows;
  std::vector<int> checkedRows;
};

class PostingRunTest : public ::testing::Test {
 protected:
  // Runs once and shows the outcome as the window does.
  PostingOutcome Run() {
    // The first text, the range, stays empty here because the run takes it from the window's
    // RangeText. The others are the posting date and the two split texts.
    PostingRun run(window, host, screen, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"});
    PostingOutcome outcome = run.Run();
    // Not reached when the run throws a HostError, so such a test finds no message on the screen.
    ShowPostingOutcome(screen, outcome);
    return outcome;
  }
  std::int32_t NextNumber(const std::string& range) const {
    for (const auto& [name, next] : host.ranges) {
      if (name == range) return next;
    }
    // No range in these tests has a negative next number, so -1 stands out as "no such range".
    return -1;
  }
  std::size_t Count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(host.calls.begin(), host.calls.end(), call));
  }

  TableWindow window;
  FakeHost host;
  ScriptedScreen screen;
};

// Seven rows, of which four are posted. Unticked and ignored rows are not even checked;
// "Sonstiges" is checked but gives no records and uses no number, while "kauf" in small letters
// counts as a purchase.
TEST_F(PostingRunTest, PostsAllActiveRowsInOneCallWithConsecutiveNumbers) {
  window.AddTransfer();
  window.AddTransfer(false);  // inactive: no number
  window.AddPurchase();
  window.AddRow(true, "ignorieren", "", "", "", "05.01.2012", "1,00", "", "x");         // inactive
  window.AddRow(true, "Sonstiges", "1210", "1360", "", "05.01.2012", "1,00", "", "y");  // no case
  window.AddSale();
  window.AddRow(true, "kauf", "4980", "1210", "", "06.01.2012", "-1.000,00", "", "klein");
  const PostingOutcome outcome = Run();

  EXPECT_EQ(outcome.result, PostingResult::Posted);
  EXPECT_EQ(outcome.postedRows, 4);
  EXPECT_EQ(outcome.range, "RE");
  EXPECT_EQ(outcome.firstNumber, 170);
  // Four rows from 170 on end at 170 + 4 - 1 = 173.
  EXPECT_EQ(outcome.LastNumber(), 173);
  ASSERT_EQ(host.batches.size(), 1u);
  // The sale takes three lines but one number, 172. Line feeds separate the lines and the last
  // line has none.
  EXPECT_EQ(host.batches[0],
            "02.01.2012;15.01.2012;\"RE\";170;\"Einzahlung\";100,00;1210;1360;0;\"\";\"\";\"EUR\"\n"
            "03.01.2012;15.01.2012;\"RE\";171;\"Kauf Leuchtmittel\";12,50;4980;1210;0;\"\";\"\";"
            "\"EUR\"\n"
            "04.01.2012;15.01.2012;\"RE\";172;\"Verkauf Lampe\";38,94;1210;0;0;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Erlöse\";40,00;;8400;3;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Paypal Gebühren\";-1,06;;4970;0;\"\";\"\";\"EUR\"\n"
            "06.01.2012;15.01.2012;\"RE\";173;\"klein\";1000,00;4980;1210;0;\"\";\"\";\"EUR\"");
  // Texts(4) stands for four empty transaction codes. The amounts are the gross values in cents
  // with their sign: "-12,50" becomes -1250 although the record shows 12,50.
  EXPECT_EQ(host.postings, (Postings{{"RE", 170, 4, Texts(4), {10000, -1250, 4000, -100000}}}));
  // The range moves on as part of the accepted batch and not by a separate call, so a refused
  // batch cannot use up numbers.
  EXPECT_EQ(Count("IncrementDocumentNumber"), 0u);
  EXPECT_EQ(NextNumber("RE"), 174);
  EXPECT_EQ(screen.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
  EXPECT_EQ(window.checkedRows, (std::vector<int>{0, 2, 4, 5, 6}));
  EXPECT_EQ(screen.waitCursorShown, 1);
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

TEST_F(PostingRunTest, HostCallsOfOneRowInOrder) {
  window.AddSale();
  Run();
  // The first four calls belong to the checks: the year, then debit, credit and fee account. The
  // number is asked for once these have passed, then the info on the same three accounts, and the
  // batch comes last.
  EXPECT_EQ(host.calls, (Texts{"GetBookingYear", "AccountExists", "AccountExists", "AccountExists",
                               "GetDocumentNumber", "GetAccountInfo", "GetAccountInfo",
                               "GetAccountInfo", "PostBatch"}));
}

// These rows have no transaction code, so the host cannot recognise them and no question is asked.
// The first run uses 170 and 171, the second 172 and 173.
TEST_F(PostingRunTest, SecondRunPostsTheSameRowsWithTheNextNumbers) {
  window.AddTransfer();
  window.AddPurchase();
  Run();
  Run();
  ASSERT_EQ(host.batches.size(), 2u);
  EXPECT_NE(host.batches[1].find("\"RE\";172;\"Einzahlung\""), std::string::npos);
  EXPECT_NE(host.batches[1].find("\"RE\";173;\"Kauf Leuchtmittel\""), std::string::npos);
  EXPECT_EQ(NextNumber("RE"), 174);
}

TEST_F(PostingRunTest, TableWithoutActiveRowsPostsTheEmptyText) {
  window.AddTransfer(false);
  Run();
  EXPECT_EQ(host.batches, (Texts{""}));
  // With no row to number, the run does not ask for the document number and hands over 0 as first
  // number and as count. The host accepts this, so the user still gets the success message.
  EXPECT_EQ(host.postings, (Postings{{"RE", 0, 0}}));
  EXPECT_EQ(NextNumber("RE"), 170);
  EXPECT_EQ(screen.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
}

TEST_F(PostingRunTest, EmptyTableStillAsksForTheYearAndPostsNothing) {
  Run();
  EXPECT_EQ(host.calls, (Texts{"GetBookingYear", "PostBatch"}));
  EXPECT_EQ(host.batches, (Texts{""}));
}

// Each problem of the first pass stops the run with its message before anything reaches the host.
TEST_F(PostingRunTest, FirstPassStopsAtTheFirstProblem) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*prepare)(TableWindow&, FakeHost&);
    const char* message;
    // Row indexes from 0 in the order they were checked; the last one is the row that stops the
    // run.
    std::vector<int> checked;
  };
  // The checks go row by row, so a problem in row 2 is reported before row 3 is looked at.
  // Messages quote the cell as it stands, even the leading blank of " 77x". The fee account "0" is
  // looked up and not found, while an empty one is skipped. The date "12." has no four-digit year:
  // its last characters read as 12.
  const Case cases[] = {
      {"row check fails",
       [](TableWindow& w, FakeHost&) { w.failingRows = {2}; },
       "Die 3. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese Zeile",
       {0, 1, 2}},
      {"unknown debit account",
       [](TableWindow& w, FakeHost&) { w.rows[1].debit = " 77x"; },
       "Das Konto ' 77x' in der 2. Zeile existiert nicht!",
       {0, 1}},
      {"unknown credit account",
       [](TableWindow&, FakeHost& h) { h.accounts.erase(1360); },
       "Das Konto '1360' in der 1. Zeile existiert nicht!",
       {0}},
      {"unknown fee account",
       [](TableWindow& w, FakeHost&) { w.rows[2].feeAccount = "4971"; },
       "Das Konto '4971' in der 3. Zeile existiert nicht!",
       {0, 1, 2}},
      {"fee account 0 on a purchase",
       [](TableWindow& w, FakeHost&) { w.rows[1].feeAccount = "0"; },
       "Das Konto '0' in der 2. Zeile existiert nicht!",
       {0, 1}},
      {"year of the previous year",
       [](TableWindow& w, FakeHost&) { w.rows[1].date = "31.12.2011"; },
       "Buchungsjahr im Buchhaltungsprogramm '2012' stimmt nicht mit dem Jahr der Buchung "
       "'2011' in der 2. Zeile  überein!",
       {0, 1}},
      {"date without a year",
       [](TableWindow& w, FakeHost&) { w.rows[2].date = "12."; },
       "Buchungsjahr im Buchhaltungsprogramm '2012' stimmt nicht mit dem Jahr der Buchung "
       "'12' in der 3. Zeile  überein!",
       {0, 1, 2}},
      {"row in another currency",
       [](TableWindow& w, FakeHost&) {
         w.currencies = {{0, "EUR"}, {1, "USD"}};
       },
       "Die 2. Zeile lautet auf die Währung 'USD'. Es können nur Buchungen in EUR eingestellt "
       "werden. Bitte deaktivieren Sie diese Zeile und buchen Sie sie von Hand.",
       {0, 1}},
      {"books of another year",
       [](TableWindow&, FakeHost& h) { h.bookingYear = 2013; },
       "Buchungsjahr im Buchhaltungsprogramm '2013' stimmt nicht mit dem Jahr der Buchung "
       "'2012' in der 1. Zeile  überein!",
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own table, host and screen, because prepare changes them and the logs
    // must start empty.
    TableWindow fresh;
    FakeHost freshHost;
    ScriptedScreen freshScreen;
    fresh.AddTransfer();
    fresh.AddPurchase();
    fresh.AddSale();
    c.prepare(fresh, freshHost);
    const PostingOutcome outcome =
        PostingRun(fresh, freshHost, freshScreen, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"})
            .Run();
    ShowPostingOutcome(freshScreen, outcome);
    EXPECT_FALSE(outcome.Posted());
    // The outcome counts rows from 1, the checked list from 0: {0, 1} ends in row number 2.
    EXPECT_EQ(outcome.rowNumber, c.checked.back() + 1);  // the row that stopped the run
    EXPECT_EQ(freshScreen.Texts(), (Texts{c.message}));
    EXPECT_EQ(fresh.checkedRows, c.checked);
    EXPECT_TRUE(freshHost.batches.empty());
    EXPECT_TRUE(freshHost.postings.empty());
    EXPECT_EQ(std::count(freshHost.calls.begin(), freshHost.calls.end(), "GetDocumentNumber"), 0);
    // The wait cursor belongs to the second pass, which these runs do not reach.
    EXPECT_EQ(freshScreen.waitCursorShown, 0);
  }
}

// Euro rows, rows without a currency (a statement without the column) and an inactive row in
// dollars post as before.
TEST_F(PostingRunTest, OnlyActiveRowsInAnotherCurrencyStopTheRun) {
  window.AddTransfer();
  window.AddPurchase();
  window.AddTransfer(false);
  window.AddSale();
  // Row 1 has no entry and so an empty currency. Row 2 is in dollars but unticked, so its currency
  // does not stop the run.
  window.currencies = {{0, "EUR"}, {2, "USD"}};
  Run();
  EXPECT_EQ(screen.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
  EXPECT_EQ(host.postings, (Postings{{"RE", 170, 3, Texts(3), {10000, -1250, 4000}}}));
}

TEST_F(PostingRunTest, SecondRunAsksTheHostAgain) {
  window.AddTransfer();
  host.accounts.erase(1360);
  Run();
  EXPECT_EQ(screen.Texts(), (Texts{"Das Konto '1360' in der 1. Zeile existiert nicht!"}));
  host.accounts[1360] = {};  // created in the host between the two runs
  screen.messages.clear();
  Run();
  EXPECT_EQ(screen.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
  EXPECT_EQ(Count("GetBookingYear"), 2u);
  // The first run asks for 1210 and 1360 and stops, the second asks for both again: 2 + 2 = 4.
  // Answers may be remembered within one run but not beyond it, or an account added in between
  // would stay unknown.
  EXPECT_EQ(Count("AccountExists"), 4u);
}

// The posted rows' transaction codes and gross amounts go with the batch, one per posted row in
// its order (the empty text for a row without a code); rows that get no records give none.
TEST_F(PostingRunTest, TransactionCodesTravelWithThePostedRows) {
  window.AddTransfer();       // 0
  window.AddTransfer(false);  // 1: inactive
  window.AddRow(true, "Sonstiges", "1210", "1360", "", "05.01.2012", "1,00", "", "y");  // 2
  window.AddPurchase();  // 3: no code
  window.AddSale();      // 4
  window.codes = {{0, "T-0"}, {1, "T-1"}, {2, "T-2"}, {4, "T-4"}};
  Run();
  // Rows 1 and 2 drop out together with their codes, and the purchase keeps its place with an
  // empty one, so codes and amounts stay in step with the records.
  EXPECT_EQ(host.postings, (Postings{{"RE", 170, 3, {"T-0", "", "T-4"}, {10000, -1250, 4000}}}));
  // One lookup asks about the coded rows together, by code and gross amount. The purchase has no
  // code and is left out of it.
  EXPECT_EQ(host.lookups,
            (std::vector<std::vector<PostedRowKey>>{{{"T-0", 10000}, {"T-4", 4000}}}));
  // The transfer takes 170 and the purchase 171, so the sale is found under 172.
  EXPECT_EQ(host.postedRows.at({"T-4", 4000}), (PostedTransaction{"T-4", "RE", 172}));
}

// Rows the host has booked already: one question names the first of them (and counts the
// others); "Nein" sends nothing, "Ja" books them again with new numbers.
TEST_F(PostingRunTest, RowsBookedAlreadyAreBookedAgainOnlyAfterYes) {
  const std::string question =
      "Die 2. Zeile wurde bereits gebucht (Belegkreis RE, Belegnummer 170, Transaktionscode "
      "T-1), ebenso 1 weitere aktive Zeile.\n\nSollen bereits gebuchte Zeilen erneut gebucht "
      "werden?";
  struct Case {
    MsgAnswer answer;
    std::size_t postings;
  };
  for (const Case& c : {Case{MsgAnswer::No, 0}, Case{MsgAnswer::Yes, 1}}) {
    SCOPED_TRACE(c.postings);
    FakeHost books;
    // T-1 and T-2 belong to active rows, so the question names the second row and counts one more.
    // T-9 belongs to the unticked row and is not counted.
    books.posted = {
        {"T-1", {"T-1", "RE", 170}}, {"T-2", {"T-2", "RE", 171}}, {"T-9", {"T-9", "RE", 5}}};
    TableWindow table;
    table.AddTransfer();
    table.AddPurchase();
    table.AddTransfer(false);  // booked too, but left out
    table.AddSale();
    table.codes = {{0, "T-0"}, {1, "T-1"}, {2, "T-9"}, {3, "T-2"}};
    ScriptedScreen asked;
    asked.answers = {c.answer};
    ShowPostingOutcome(
        asked,
        PostingRun(table, books, asked, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"}).Run());
    ASSERT_FALSE(asked.messages.empty());
    EXPECT_EQ(asked.messages[0].text, question);
    EXPECT_EQ(asked.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(books.postings.size(), c.postings);
    // The scripted answer is used up. A second question would find none left.
    EXPECT_TRUE(asked.answers.empty());  // asked once
    if (c.answer == MsgAnswer::No) {
      EXPECT_EQ(asked.messages.size(), 1u);
      EXPECT_EQ(std::count(books.calls.begin(), books.calls.end(), "GetDocumentNumber"), 0);
    } else {
      EXPECT_EQ(asked.Texts().back(), "Kontoauszug wurde erfolgreich importiert.");
      // The purchase is the second of the three active rows and gets 171, in place of the 170 it
      // was booked under before.
      EXPECT_EQ(books.postedRows.at({"T-1", -1250}).number, 171);
    }
  }
}

// Another posting moved the range on after this run had built its records from the old number:
// the host refuses the batch whole and the run says so.
TEST_F(PostingRunTest, RangeMovedBeforeTheHandOverIsRefused) {
  // Puts the other posting exactly between building the records and handing them over: the range
  // moves to 171 while the batch still says that it starts at 170. The base class then compares
  // the two and refuses.
  struct RacedHost : FakeHost {
    std::int16_t PostBatch(const std::string& records, const std::string& range, std::int32_t first,
                           std::int32_t count, const std::vector<PostedRowKey>& rows) override {
      IncrementDocumentNumber(range);  // the other window's posting lands first
      return FakeHost::PostBatch(records, range, first, count, rows);
    }
  } raced;
  window.AddTransfer();
  window.AddSale();
  ShowPostingOutcome(
      screen,
      PostingRun(window, raced, screen, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"}).Run());
  EXPECT_EQ(screen.Texts(),
            (Texts{"Buchungseinstellung gescheitert.\nFehlernummer 301\n\n(Fehlertext 301)"}));
  EXPECT_EQ(raced.postings, (Postings{{"RE", 170, 2, Texts(2), {10000, 4000}}}));
  EXPECT_TRUE(raced.batches.empty());
  // One step from the other posting and none from this run, whose two rows were refused as a
  // whole.
  EXPECT_EQ(raced.ranges[0].second, 171);
}

// A long statement over five accounts asks the host a fixed number of questions: the year, each
// account's existence and info once, the range's number once, and the one hand-over. The records
// are those that building row by row against the host gives.
TEST_F(PostingRunTest, HostCallsDoNotGrowWithTheRows) {
  // Two sizes ten times apart with the same expected number of calls; a call per row would show at
  // once.
  for (int rows : {1000, 10000}) {
    SCOPED_TRACE(rows);
    TableWindow long_;
    FakeHost counted;
    ScriptedScreen quiet;
    for (int i = 0; i < rows; ++i) {
      // Days run from 1 to 28 and all fall in January of the booking year. An index of 8 gives
      // "09" and an index of 9 gives "10".
      const std::string date = (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + ".01.2012";
      switch (i % 3) {
        case 0:
          long_.AddRow(true, "Umbuchung (ein)", "1210", "1360", "", date, "100,00", "", "Ein");
          break;
        case 1:
          long_.AddRow(true, "Kauf", "4980", "1210", "", date, "-1.012,50", "", "Kauf");
          break;
        default:
          long_.AddRow(true, "Verkauf", "1210", "8400", "4970", date, "40,00", "-1,06", "Verkauf");
      }
    }
    const RecordTexts texts{"", "15.01.2012", "Erlöse", "Paypal Gebühren"};
    ShowPostingOutcome(quiet, PostingRun(long_, counted, quiet, texts).Run());
    ASSERT_EQ(quiet.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
    EXPECT_EQ(counted.calls.size(), 13u);  // 1 year + 5 exists + 1 number + 5 info + 1 batch
    std::vector<std::int64_t> gross;
    for (int i = 0; i < rows; ++i)
      gross.push_back(i % 3 == 0 ? 10000 : i % 3 == 1 ? -101250 : 4000);
    EXPECT_EQ(counted.postings,
              (Postings{{"RE", 170, rows, Texts(static_cast<std::size_t>(rows)), gross}}));

    // Row by row, every question asked each time.
    FakeHost perRow;
    RecordTexts perRowTexts = texts;
    // The builder is used without a run here, so the range has to be in its texts.
    perRowTexts.range = "RE";
    BookingRecordBuilder builder(perRow, quiet, perRowTexts);
    std::string expected;
    for (int row = 0; row < rows; ++row) {
      const PostingRow cells = long_.Row(row);
      // The builder does not move the range, so the row index is passed as offset too: row 5 gets
      // 170 + 5 = 175. This fits because every row here is posted.
      ASSERT_TRUE(row % 3 == 2 ? builder.BuildSaleRecord(cells, row, row, expected)
                               : builder.BuildBookingRecord(cells, row, row, expected));
    }
    // The builder ends each line with a line feed, but the batch goes out without the last one.
    expected.pop_back();
    // Shows that the comparison really asked the host for each row and that the run's few calls
    // are a saving.
    EXPECT_EQ(std::count(perRow.calls.begin(), perRow.calls.end(), "GetDocumentNumber"), rows);
    ASSERT_EQ(counted.batches.size(), 1u);
    EXPECT_TRUE(counted.batches[0] == expected);  // 1.3 MB: no printout of the difference
  }
}

TEST_F(PostingRunTest, EmptyFeeAccountIsNotLookedUp) {
  window.AddPurchase();
  Run();
  // The debit and the credit account; the empty fee cell adds no call.
  EXPECT_EQ(Count("AccountExists"), 2u);
  EXPECT_EQ(host.batches.size(), 1u);
}

// The table's row check is scripted and lets these odd dates through; the real one refuses a date
// without zeros. What stands before the last four characters does not matter, not even an umlaut
// of two bytes.
TEST_F(PostingRunTest, YearIsTakenFromTheLastFourCharacters) {
  window.AddRow(true, "Kauf", "4980", "1210", "", "2012-01-31 x2012", "-1,00", "", "a");
  window.AddRow(true, "Kauf", "4980", "1210", "", "1.1.2012", "-1,00", "", "b");
  window.AddRow(true, "Kauf", "4980", "1210", "", "1.1.ä2012", "-1,00", "", "c");
  Run();
  EXPECT_EQ(screen.Texts(), (Texts{"Kontoauszug wurde erfolgreich importiert."}));
}

// The purchase is refused in the second pass, when the record of the transfer has already been
// built. That record is thrown away with the run, and since the number was merely read, the range
// stays at 170.
TEST_F(PostingRunTest, RefusedRecordStopsTheRunAndSendsNothing) {
  window.AddTransfer();
  window.AddPurchase("Lampe \"Aurora\"");
  window.AddSale();
  Run();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Der Buchungstext in Zeile 2 enthält ein Anführungszeichen (\") und kann "
                   "nicht an das Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie "
                   "den Buchungstext in der Tabelle."}));
  EXPECT_TRUE(host.batches.empty());
  EXPECT_EQ(Count("GetDocumentNumber"), 1u);  // the first row was built, the second refused
  EXPECT_EQ(NextNumber("RE"), 170);
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

TEST_F(PostingRunTest, LineFeedInTheBookingTextStopsTheRun) {
  // Line feeds separate the record lines, so one inside the text would cut the record in two.
  window.AddSale("Name\nZweite Zeile");
  Run();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(
      screen.messages[0].text.rfind("Der Buchungstext in Zeile 1 enthält ein Steuerzeichen", 0),
      0u);
  EXPECT_TRUE(host.batches.empty());
}

TEST_F(PostingRunTest, HostRefusalShowsItsTextAndKeepsTheRange) {
  window.AddTransfer();
  host.batchResult = 5;
  Run();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Buchungseinstellung gescheitert.\nFehlernummer 5\n\n(Fehlertext 5)"}));
  EXPECT_EQ(host.postings, (Postings{{"RE", 170, 1, Texts(1), {10000}}}));
  EXPECT_TRUE(host.batches.empty());
  EXPECT_EQ(NextNumber("RE"), 170);
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

// The table is empty, but the run still hands over an empty batch, so the host has a call to
// refuse.
TEST_F(PostingRunTest, NegativeErrorNumberIsShownSigned) {
  host.batchResult = -3;
  Run();
  EXPECT_EQ(screen.Texts(),
            (Texts{"Buchungseinstellung gescheitert.\nFehlernummer -3\n\n(Fehlertext -3)"}));
}

// A text larger than the host takes in one call is refused before it is sent: the host would
// refuse it too, and one over 128 MiB could not cross the bus at all.
TEST_F(PostingRunTest, BatchOverTheHostsLimitIsRefusedBeforeAnythingIsSent) {
  window.AddTransfer();
  window.AddPurchase();
  Run();
  ASSERT_EQ(host.batches.size(), 1u);
  // Measures what these two rows take. The next run numbers them 172 and 173 instead of 170 and
  // 171, which are equally long, and without a sale the split texts do not count, so the size
  // stays the same.
  const std::size_t size = host.batches[0].size();
  host.batches.clear();
  host.calls.clear();
  screen.messages.clear();

  ShowPostingOutcome(
      screen,
      PostingRun(window, host, screen, {"", "15.01.2012", "", ""}, size).Run());  // just fits
  EXPECT_EQ(host.batches.size(), 1u);
  host.calls.clear();
  screen.messages.clear();

  // One byte less than the batch needs. The refusal comes after the records are built, as their
  // total size is not known before.
  ShowPostingOutcome(screen,
                     PostingRun(window, host, screen, {"", "15.01.2012", "", ""}, size - 1).Run());
  EXPECT_EQ(Count("PostBatch"), 0u);
  // This is still the batch of the run before, which just fitted.
  EXPECT_EQ(host.batches.size(), 1u);
  EXPECT_EQ(NextNumber("RE"), 174);  // two runs of two rows each, not a third
  EXPECT_EQ(
      screen.Texts(),
      (Texts{"Die Buchungen der aktiven Zeilen sind zusammen " + std::to_string(size) +
             " Bytes groß; das Buchhaltungsprogramm nimmt höchstens " + std::to_string(size - 1) +
             " Bytes in einer Buchungseinstellung an. Es wurde nichts eingestellt.\n\n"
             "Bitte stellen Sie die Zeilen in mehreren Teilen ein: Entfernen Sie dazu bei "
             "einem Teil der Zeilen das Häkchen \"Aktiv\"."}));
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

TEST_F(PostingRunTest, RangeBoxTextIsUsedAsShown) {
  window.range = " ";
  // The blank is a range name of its own next to "RE". If it were trimmed, its number 9 would not
  // be found.
  host.ranges.push_back({" ", 9});
  window.AddTransfer();
  Run();
  ASSERT_EQ(host.batches.size(), 1u);
  EXPECT_EQ(host.batches[0].substr(0, 29), "02.01.2012;15.01.2012;\" \";9;\"");
  EXPECT_EQ(NextNumber(" "), 10);
}

TEST_F(PostingRunTest, HostFailureEndsTheRunWhereItOccurs) {
  window.AddTransfer();
  window.AddPurchase();
  host.failNext = "Verbindung verloren";
  EXPECT_THROW(Run(), HostError);
  EXPECT_TRUE(host.batches.empty());
  // The failure hits the first call of the run, which is the question about the year. The
  // exception passes through and no further call follows.
  EXPECT_EQ(host.calls, (Texts{"GetBookingYear"}));
}

TEST_F(PostingRunTest, HostFailureInTheSecondPassTakesTheWaitCursorAway) {
  window.AddTransfer();
  struct FailingBatchHost : FakeHost {
    std::int16_t PostBatch(const std::string&, const std::string&, std::int32_t, std::int32_t,
                           const std::vector<PostedRowKey>&) override {
      throw HostError("");
    }
  } failing;
  PostingRun run(window, failing, screen, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"});
  EXPECT_THROW(run.Run(), HostError);
  EXPECT_EQ(screen.waitCursorShown, 1);
  // The cursor was shown once and is gone although the run was left by an exception, so its
  // removal must not depend on reaching the end of the run.
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

// The attachment is checked before anything else: no row is checked, no call is made and the wait
// cursor does not appear.
TEST_F(PostingRunTest, UnattachedRunIsRefusedWithoutAnyHostCall) {
  struct DetachedHost : FakeHost {
    bool IsAttached() const override { return false; }
  } detached;
  window.AddTransfer();
  const PostingOutcome outcome =
      PostingRun(window, detached, screen, {"", "15.01.2012", "Erlöse", "Paypal Gebühren"}).Run();
  EXPECT_EQ(outcome.result, PostingResult::Unattached);
  ShowPostingOutcome(screen, outcome);
  EXPECT_EQ(screen.Texts(), (Texts{"Keine Verbindung zum Buchhaltungsprogramm. Buchungen können "
                                   "nicht eingestellt werden."}));
  EXPECT_TRUE(detached.calls.empty());
  EXPECT_TRUE(window.checkedRows.empty());
  EXPECT_EQ(screen.waitCursorShown, 0);
}

// Leading blanks and a plus sign are accepted and text after the digits is ignored, so "  1210
// Bank" is account 1210. "Konto" has no digits and reads as 0, an account the host does not have
// at that point. The row number is passed as shown to the user, counted from 1.
TEST(CheckAccountExists, ReadsTheTextAsNumberAndNamesTheCellText) {
  FakeHost host;
  ScriptedScreen screen;
  EXPECT_TRUE(CheckAccountExists(host, screen, "  1210 Bank", 1));
  EXPECT_TRUE(CheckAccountExists(host, screen, "+8400", 1));
  EXPECT_FALSE(CheckAccountExists(host, screen, "Konto", 12));
  host.accounts[0] = {};
  EXPECT_TRUE(CheckAccountExists(host, screen, "", 1));  // reads as 0, which the host now knows
  EXPECT_EQ(screen.Texts(), (Texts{"Das Konto 'Konto' in der 12. Zeile existiert nicht!"}));
}

}  // namespace
