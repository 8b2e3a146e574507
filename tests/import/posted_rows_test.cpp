// Rows the host has booked already, recognised by their transaction code whenever the table is
// filled or renewed: deactivated, with where they were booked in their tool tips, and one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "host/PostedRows.h"

namespace {

// Rows: 0 transfer in, 1 and 2 two purchases alike in date, amount and name but for their codes,
// 3 a sale.
const std::string kStatement =
    std::string(kHeader) +
    "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
    "02.01.2012,Lampen Fuchs,Zahlung,Abgeschlossen,\"-5,00\",,T1\n"
    "02.01.2012,Lampen Fuchs,Zahlung,Abgeschlossen,\"-5,00\",,T2\n"
    "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T3\n";

const char* const kTwoRecognised =
    "2 Zeilen des Kontoauszugs wurden bereits gebucht (der Transaktionscode ist dem "
    "Buchhaltungsprogramm bekannt) und wurden deaktiviert.\nDer Tooltip der Spalte \"Aktiv\" "
    "nennt Belegkreis und Belegnummer.";

class PostedRowsTest : public ImportFixture {
 protected:
  std::size_t Lookups() const {
    return static_cast<std::size_t>(
        std::count(host.calls.begin(), host.calls.end(), "FindPostedRows"));
  }
  bool Active(int row) { return dlg->IsRowActive(row); }
};

}  // namespace

TEST_F(PostedRowsTest, FillDeactivatesBookedRowsAndSaysWhereTheyWereBooked) {
  host.accounts[1210].balanceCents = 1000;
  host.posted = {{"T1", {"T1", "RE", 170}}, {"T3", {"T3", "KA", 12}}};
  Load(Utf8File(kStatement));

  EXPECT_EQ(host.lookups, (std::vector<std::vector<PostedRowKey>>{
                              {{"T0", 5000}, {"T1", -500}, {"T2", -500}, {"T3", 10000}}}));
  EXPECT_EQ(screen.Texts(), (std::vector<std::string>{kTwoRecognised}));
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Information);
  for (int row : {1, 3}) {
    EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 0) << row;
    EXPECT_FALSE(Active(row));
    EXPECT_EQ(Text(row, col::kOk), "");
    EXPECT_EQ(Table().CellAt(row, col::kText)->textColour, Colour::Rgb(128, 128, 128));
  }
  const std::string tip = "Bereits gebucht: Belegkreis RE, Belegnummer 170 (Transaktionscode T1)";
  EXPECT_EQ(Tip(1, col::kActive), tip);
  EXPECT_EQ(Tip(1, col::kText), tip);
  EXPECT_EQ(Tip(3, col::kActive),
            "Bereits gebucht: Belegkreis KA, Belegnummer 12 (Transaktionscode T3)");
  // The row alike in date, amount and name but with a code of its own is a purchase of its own.
  EXPECT_TRUE(Active(0));
  EXPECT_TRUE(Active(2));
  EXPECT_EQ(Text(2, col::kOk), ">01");
  EXPECT_EQ(Tip(2, col::kActive), "");
  // Only the rows left active count: 10 + 50 - 5.
  EXPECT_EQ(fields.balanceAfter, "55,00");
}

TEST_F(PostedRowsTest, OneRecognisedRowIsNamedInTheSingular) {
  host.posted = {{"T2", {"T2", "RE", 171}}};
  Load(Utf8File(kStatement));
  EXPECT_EQ(screen.Texts(),
            (std::vector<std::string>{
                "1 Zeile des Kontoauszugs wurde bereits gebucht (der Transaktionscode ist dem "
                "Buchhaltungsprogramm bekannt) und wurde deaktiviert.\nDer Tooltip der Spalte "
                "\"Aktiv\" nennt Belegkreis und Belegnummer."}));
  EXPECT_FALSE(Active(2));
  EXPECT_TRUE(Active(1));
}

// Nothing known, no code column, or no code in any row: the fill is as it always was.
TEST_F(PostedRowsTest, WithoutKnownCodesNothingChanges) {
  struct Case {
    const char* name;
    std::string statement;
    std::size_t lookups;
  };
  const Case cases[] = {
      {"codes the host does not know", kStatement, 1},
      {"no code column",
       "Datum,Name,Art,Status,Brutto,Gebühr\n01.01.2012,Bank,Einzahlungen,Abgeschlossen,"
       "\"50,00\",\n",
       0},
      {"code column without codes",
       std::string(kHeader) + "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.calls.clear();
    host.posted = {{"T9", {"T9", "RE", 170}}};
    screen.messages.clear();
    if (dlg->IsAttached()) {
      ChooseStatement(Utf8File(c.statement));
    } else {
      Load(Utf8File(c.statement));
    }
    EXPECT_EQ(Lookups(), c.lookups);
    EXPECT_TRUE(screen.Texts().empty());
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 1) << row;
      EXPECT_EQ(Tip(row, col::kActive), "") << row;
    }
  }
}

// Each renewal asks again: rows booked since the fill are deactivated, the balance follows, and
// the message says how many were recognised.
TEST_F(PostedRowsTest, RenewalsDeactivateRowsBookedSinceTheFill) {
  host.accounts[1210].balanceCents = 123456;
  Load(Utf8File(kStatement));
  ASSERT_TRUE(screen.Texts().empty());
  for (int command : {control::kRenewCases, control::kRenewAccounts, control::kRenewRuleAccounts}) {
    SCOPED_TRACE(command);
    host.posted = {{"T0", {"T0", "RE", 170}}, {"T3", {"T3", "RE", 171}}};
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      SetBox(row, 1);
      dlg->OnImportTableClick(row, col::kActive);
    }
    ASSERT_EQ(fields.balanceAfter, "1.372,31");  // 1.234,56 + 50 - 5 - 5 + 100 - 2,25
    screen.messages.clear();
    const std::size_t before = Lookups();
    dlg->OnCommand(command);
    EXPECT_EQ(Lookups(), before + 1);
    EXPECT_EQ(screen.Texts(), (std::vector<std::string>{kTwoRecognised}));
    EXPECT_FALSE(Active(0));
    EXPECT_FALSE(Active(3));
    EXPECT_TRUE(Active(1));
    EXPECT_EQ(fields.balanceAfter, "1.224,56");  // 1.234,56 - 5 - 5
  }
}

// A recognised row ticked again is posted only after "Ja" to the one question.
TEST_F(PostedRowsTest, TickedAgainARecognisedRowIsPostedOnlyAfterYes) {
  host.posted = {{"T1", {"T1", "RE", 170}}};
  Load(Utf8File(kStatement));
  dlg->SetTodayForRecords("14.03.2012");
  ASSERT_TRUE(fields.SelectRangeIgnoreCase("RE"));
  Table().ClickCheckbox(1, col::kActive);
  dlg->OnImportTableClick(1, col::kActive);
  ASSERT_TRUE(Active(1));
  screen.messages.clear();
  host.ranges[0].second = 172;

  screen.answers = {MsgAnswer::No};
  dlg->OnCommand(control::kPostBookings);
  EXPECT_EQ(screen.Texts(),
            (std::vector<std::string>{
                "Die 2. Zeile wurde bereits gebucht (Belegkreis RE, Belegnummer 170, "
                "Transaktionscode T1).\n\nSollen bereits gebuchte Zeilen erneut gebucht werden?"}));
  EXPECT_TRUE(host.postings.empty());

  screen.answers = {MsgAnswer::Yes};
  dlg->OnCommand(control::kPostBookings);
  ASSERT_EQ(host.postings.size(), 1u);
  EXPECT_EQ(host.postings[0].codes, (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
  EXPECT_EQ(host.postings[0].grossCents, (std::vector<std::int64_t>{5000, -500, -500, 10000}));
  EXPECT_EQ(host.postedRows.at({"T1", -500}).number, 173);
}

// Rows that undo each other share one code in real exports: a payout and its reversal, a hold
// and its release. A row is booked already only when its code and its gross amount were posted;
// a code the books hold without an amount (posted before they kept amounts) still stands for
// every row of that code.
TEST_F(PostedRowsTest, RowsSharingACodeAreRecognisedByTheirAmountToo) {
  struct Case {
    const char* name;
    std::string first;                                  // posted through the window, if any
    std::map<std::string, PostedTransaction> codeOnly;  // booked by code alone, before
    std::string later;                                  // loaded afterwards
    std::vector<bool> active;                           // the later statement's rows
  };
  const std::string payout = "05.01.2012,Bank,Zahlung,Abgeschlossen,\"-199,90\",,P1\n";
  const std::string reversal = "09.01.2012,Bank,Einzahlungen,Abgeschlossen,\"199,90\",,P1\n";
  const std::string hold = "06.01.2012,Shop,Zahlung,Abgeschlossen,\"-30,00\",,H1\n";
  const std::string release = "07.01.2012,Shop,Einzahlungen,Abgeschlossen,\"30,00\",,H1\n";
  const Case cases[] = {
      {"a payout's reversal in a later statement", payout, {}, reversal, {true}},
      {"the same statement loaded again", payout + hold, {}, payout + hold, {false, false}},
      {"a later statement holding the payout again and its reversal",
       payout,
       {},
       payout + reversal,
       {false, true}},
      {"a hold's release in a later statement", hold, {}, release + hold, {true, false}},
      {"a code posted without its amount",
       "",
       {{"P1", {"P1", "RE", 90}}},
       payout + reversal,
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.posted = c.codeOnly;
    host.postedRows.clear();
    if (!c.first.empty()) {
      if (dlg->IsAttached()) {
        ChooseStatement(Utf8File(std::string(kHeader) + c.first));
      } else {
        Load(Utf8File(std::string(kHeader) + c.first));
      }
      dlg->SetTodayForRecords("14.03.2012");
      ASSERT_TRUE(fields.SelectRangeIgnoreCase("RE"));
      screen.messages.clear();
      dlg->OnCommand(control::kPostBookings);
      ASSERT_EQ(screen.Texts().back(), "Kontoauszug wurde erfolgreich importiert.");
    }
    if (dlg->IsAttached()) {
      ChooseStatement(Utf8File(std::string(kHeader) + c.later));
    } else {
      Load(Utf8File(std::string(kHeader) + c.later));
    }
    ASSERT_EQ(Table().GetItemCount(), static_cast<int>(c.active.size()));
    for (std::size_t row = 0; row < c.active.size(); ++row)
      EXPECT_EQ(Active(static_cast<int>(row)), c.active[row]) << row;
  }
}

// A large statement is asked about in parts: every row with a code once, in row order, and each
// booked row found at its own place, whatever part it was asked in.
TEST(PostedRowsQuestion, IsAskedInPartsAndAnsweredByRow) {
  struct Case {
    const char* name;
    std::size_t rowsPerQuestion;
    std::vector<std::size_t> partSizes;
  };
  const Case cases[] = {
      {"one part", 100, {7}},
      {"parts of three", 3, {3, 3, 1}},
      {"parts that end on the last row", 7, {7}},
      {"one row a part", 1, {1, 1, 1, 1, 1, 1, 1}},
  };
  // Rows 0-7; row 4 has no code. T5 is booked with its amount, T7 by its code alone.
  auto keyOf = [](std::size_t row) {
    if (row == 4) return PostedRowKey{};
    return PostedRowKey{"T" + std::to_string(row), static_cast<std::int64_t>(row) * 100};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    host.postedRows = {{{"T5", 500}, {"T5", "RE", 15}}, {{"T6", 1}, {"T6", "RE", 16}}};
    host.posted = {{"T7", {"T7", "KA", 17}}};
    const PostedRowMatches matches = FindPostedRows(host, 8, keyOf, c.rowsPerQuestion);

    std::vector<std::size_t> sizes;
    std::vector<PostedRowKey> asked;
    for (const auto& part : host.lookups) {
      sizes.push_back(part.size());
      asked.insert(asked.end(), part.begin(), part.end());
    }
    EXPECT_EQ(sizes, c.partSizes);
    EXPECT_EQ(asked, (std::vector<PostedRowKey>{{"T0", 0},
                                                {"T1", 100},
                                                {"T2", 200},
                                                {"T3", 300},
                                                {"T5", 500},
                                                {"T6", 600},
                                                {"T7", 700}}));
    EXPECT_EQ(matches, (PostedRowMatches{{5, {"T5", "RE", 15}}, {7, {"T7", "KA", 17}}}));
  }
}

TEST(PostedRowsQuestion, NoQuestionWithoutACode) {
  FakeHost host;
  EXPECT_TRUE(FindPostedRows(host, 5, [](std::size_t) { return PostedRowKey{}; }).empty());
  EXPECT_TRUE(host.lookups.empty());
}
