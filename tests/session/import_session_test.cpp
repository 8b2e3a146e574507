// The import session without any window: a statement in memory, the in-process host, and the
// values the session returns (verdicts, balances in cents, posting outcomes, debtor data).
#include "session/ImportSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ForwardingHost.h"
#include "import/ImportColumns.h"
#include "import/RowVerdictText.h"
#include "import/StatementReader.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace {

// The three account fields and the range box as plain values.
struct PlainInputs : SessionInputs {
  AccountFieldTexts accounts{"1210", "1360", "4970"};
  std::string range = "RE";
  AccountFieldTexts AccountTexts() const override { return accounts; }
  std::string RangeText() const override { return range; }
};

StatementTable Statement(std::string_view text) {
  StatementTable table;
  EXPECT_TRUE(SplitStatementText(text, table));
  return table;
}

// The columns the default settings name, then a transfer in, a purchase, a sale and a row of
// no case.
constexpr std::string_view kStatement =
    "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n"
    "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
    "02.01.2012,Lampen,Zahlung,Abgeschlossen,\"-5,00\",,T1\n"
    "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2\n"
    "04.01.2012,Jemand,Zahlung,Offen,\"7,00\",,T3\n";

class ImportSessionTest : public ::testing::Test {
 protected:
  ImportSessionTest() {
    session.InsertTableColumns();
    session.SetTodayForRecords("15.01.2012");
    host.accounts[1210].balanceCents = 1000;
  }

  // Attaches to the in-process host (the session owns a forwarder to it) and fills.
  ImportSession::RowsOutcome AttachAndFill(std::string_view statement = kStatement) {
    session.Attach(std::make_unique<ForwardingHost>(host));
    session.LoadStatement(Statement(statement));
    return session.Fill();
  }
  // A text entered into a row's cell, as a user's edit reaches the session.
  void SetCell(int row, int column, const std::string& text) {
    session.TakeEdit({CellEdit::Kind::Text, row, column, text, -1});
  }

  TempFolder folder;
  PlainInputs inputs;
  FakeHost host;
  ScriptedScreen screen;
  ImportSession session{inputs, SessionFiles::In(folder.Path())};
};

TEST_F(ImportSessionTest, FillGivesEachRowItsVerdictAndTheBalanceInCents) {
  const ImportSession::RowsOutcome filled = AttachAndFill();
  EXPECT_EQ(filled.postedRows, 0);
  EXPECT_FALSE(filled.hostFailure);
  // 10,00 before; only the transfer counts: without a rules file the purchase has no debit
  // account and the sale no credit account, and the open row has no case.
  EXPECT_EQ(session.BalanceBefore(), 1000);
  ASSERT_TRUE(filled.balanceAfter);
  EXPECT_EQ(*filled.balanceAfter, 1000 + 5000);
  // Once the sale has its account, it counts with its fee.
  SetCell(2, col::kCredit, "8400");
  EXPECT_EQ(session.BalanceAfter(session.MakeContext()), 1000 + 5000 + 10000 - 225);
  SetCell(2, col::kCredit, "");

  const ImportContext context = session.MakeContext();
  struct Expected {
    bool checked, passed;
    RowReason reason;
    int noteColumn;
  };
  const Expected expected[] = {
      {true, true, RowReason::None, -1},
      {true, false, RowReason::AccountNote, col::kDebit},
      {true, false, RowReason::AccountNote, col::kCredit},
      {false, true, RowReason::None, -1},
  };
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const RowVerdict verdict = session.CheckRow(row, context);
    EXPECT_EQ(verdict.checked, expected[row].checked);
    EXPECT_EQ(verdict.passed, expected[row].passed);
    EXPECT_EQ(verdict.reason, expected[row].reason);
    EXPECT_EQ(verdict.note.column, expected[row].noteColumn);
  }
  // The sale's credit account comes from no rule either; its fee account is the field's.
  EXPECT_EQ(session.Rows().Account(2, AccountSide::Fee), "4970");
}

TEST_F(ImportSessionTest, VerdictTextsAreTheWindowsToolTips) {
  AttachAndFill();
  const ImportContext context = session.MakeContext();
  SetCell(0, col::kGross, "0,00");
  SetCell(1, col::kDebit, "3400");
  SetCell(1, col::kText, "");
  struct Case {
    int row;
    const char* okTip;
  };
  const Case cases[] = {
      {0, "Brutto ungültig"},
      {1, "Buchungstext fehlt"},  // the last failing step speaks
      {2, "Habenkonto ungültig, editierbar"},
  };
  for (const Case& c : cases) {
    const RowVerdict verdict = session.CheckRow(c.row, context);
    EXPECT_FALSE(verdict.passed) << c.row;
    EXPECT_EQ(OkToolTip(verdict), c.okTip);
    // The table shows what the verdict says, and nothing reads it back.
    EXPECT_EQ(session.Table().GetItemToolTipText(c.row, col::kOk), c.okTip);
  }
  EXPECT_EQ(session.Table().GetItemToolTipText(2, col::kCredit),
            "Habenkonto ist laut Regel ungültig und muss editiert werden.");
}

// The table is the rows' view: what the user changes in it reaches the rows, and what is entered
// into the rows shows in it.
TEST_F(ImportSessionTest, EditsInTheTableReachTheRows) {
  AttachAndFill();
  CellTable& table = session.Table();
  const ImportRows& rows = session.Rows();
  // The purchase's debit account carries the note: its cell is editable.
  ASSERT_TRUE(table.EndEdit(1, col::kDebit, "4980"));
  EXPECT_EQ(rows.Account(1, AccountSide::Debit), "4980");
  ASSERT_TRUE(table.EndEdit(1, col::kText, "Lampe"));
  EXPECT_EQ(rows.BookingText(1), "Lampe");
  EXPECT_TRUE(session.CheckRow(1, session.MakeContext()).passed);

  ASSERT_TRUE(table.ClickCheckbox(0, col::kActive));
  EXPECT_EQ(rows.Box(0), 0);
  EXPECT_FALSE(session.IsRowActive(0));
  ASSERT_TRUE(table.ClickHeader(col::kActive));  // ticks every box
  for (int row = 0; row < 4; ++row) EXPECT_EQ(rows.Box(row), 1) << row;
  ASSERT_TRUE(table.ClickHeader(col::kActive));
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(session.IsRowActive(row)) << row;

  // Entered through the session, the table shows it.
  session.TakeEdit({CellEdit::Kind::Text, 2, col::kCredit, "8400", -1});
  session.TakeEdit({CellEdit::Kind::Check, 2, col::kActive, {}, 1});
  EXPECT_EQ(table.GetItemText(2, col::kCredit), "8400");
  EXPECT_EQ(table.GetCheckbox(2, col::kActive), 1);
  EXPECT_TRUE(session.IsRowActive(2));
}

// The balance after the import adds the rows' cents: a typed amount that is no written one
// counts as the amount it reads as.
TEST_F(ImportSessionTest, BalanceAfterAddsTheRowsCents) {
  AttachAndFill();
  SetCell(0, col::kGross, "1234,56");  // without its group dot
  EXPECT_EQ(session.BalanceAfter(session.MakeContext()), 1000 + 123456);
  SetCell(2, col::kCredit, "8400");
  SetCell(2, col::kFee, "-0,01");
  EXPECT_EQ(session.BalanceAfter(session.MakeContext()), 1000 + 123456 + 10000 - 1);
}

TEST_F(ImportSessionTest, NoteNamesTheRuleThatProposedTheAccount) {
  RowVerdict verdict;
  verdict.checked = true;
  verdict.reason = RowReason::AccountNote;
  verdict.note = {col::kDebit, true};
  verdict.ruleNumber = 7;
  verdict.ruleLine = "kauf|3400|Lampe";
  EXPECT_EQ(OkToolTip(verdict), "Sollkonto editierbar (Regel: 7=kauf|3400|Lampe)");
  verdict.note = {col::kCredit, false};
  EXPECT_EQ(OkToolTip(verdict), "Habenkonto ungültig, editierbar (Regel: 7=kauf|3400|Lampe)");
}

TEST_F(ImportSessionTest, PostingReturnsTheNumbersItGave) {
  AttachAndFill();
  SetCell(1, col::kDebit, "4980");
  SetCell(2, col::kCredit, "8400");
  const PostingOutcome outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::Posted);
  EXPECT_EQ(outcome.postedRows, 3);
  EXPECT_EQ(outcome.range, "RE");
  EXPECT_EQ(outcome.firstNumber, 170);
  EXPECT_EQ(outcome.LastNumber(), 172);
  EXPECT_TRUE(screen.messages.empty());  // the session shows nothing of its own
  ASSERT_EQ(host.postings.size(), 1u);
  EXPECT_EQ(host.postings[0].codes, (std::vector<std::string>{"T0", "T1", "T2"}));
}

TEST_F(ImportSessionTest, StoppedPostingsSayWhyAsValues) {
  AttachAndFill();
  SetCell(2, col::kCredit, "8400");
  // The purchase still has no debit account: the run stops at its row.
  PostingOutcome outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::InvalidRow);
  EXPECT_EQ(outcome.rowNumber, 2);
  EXPECT_EQ(PostingMessage(outcome),
            "Die 2. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese Zeile");

  SetCell(1, col::kDebit, "4980");
  ASSERT_TRUE(session.Post(screen).Posted());
  // The same rows again: the user is asked and answers "Nein".
  screen.answers = {MsgAnswer::No};
  outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::RepostDeclined);
  EXPECT_EQ(outcome.rowNumber, 1);
  EXPECT_EQ(PostingMessage(outcome), "");
  EXPECT_EQ(host.postings.size(), 1u);
}

TEST_F(ImportSessionTest, CancelledFillDropsTheStatementAndLeavesNoRows) {
  session.Attach(std::make_unique<ForwardingHost>(host));
  session.LoadStatement(Statement(kStatement));
  screen.cancelAtStep = 1;
  const std::unique_ptr<Progress> progress = screen.StartProgress("Kontoauszug wird geladen …");
  const ImportSession::RowsOutcome outcome = session.Fill(progress.get());
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(session.Statement().empty());
  // As for a statement without rows: one blank row, and the balance after is the one before.
  const ImportRows& rows = session.Rows();
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.CaseShown(0), "");
  for (AccountSide side : {AccountSide::Debit, AccountSide::Credit, AccountSide::Fee}) {
    EXPECT_EQ(rows.Account(0, side), "");
  }
  EXPECT_EQ(rows.Date(0), "");
  EXPECT_EQ(rows.GrossText(0), "");
  EXPECT_EQ(rows.FeeText(0), "");
  EXPECT_EQ(rows.BookingText(0), "");
  EXPECT_EQ(rows.Box(0), -1);
  // The table shows the same: one row of empty cells.
  ASSERT_EQ(session.Table().GetItemCount(), 1);
  for (int column = 0; column < col::kCount; ++column) {
    EXPECT_EQ(session.Table().GetItemText(0, column), "") << column;
  }
  EXPECT_TRUE(session.PostedRows().empty());
  ASSERT_TRUE(outcome.balanceAfter);
  EXPECT_EQ(*outcome.balanceAfter, 1000);
}

TEST_F(ImportSessionTest, FillThatIsNotCancelledFillsEveryRow) {
  session.Attach(std::make_unique<ForwardingHost>(host));
  session.LoadStatement(Statement(kStatement));
  screen.cancelAtStep = 2;  // after the only step a four-row fill takes
  const std::unique_ptr<Progress> progress = screen.StartProgress("Kontoauszug wird geladen …");
  const ImportSession::RowsOutcome outcome = session.Fill(progress.get());
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(screen.progressSteps, 1);
  EXPECT_EQ(session.Rows().Count(), 4);
  ASSERT_TRUE(outcome.balanceAfter);
  EXPECT_EQ(*outcome.balanceAfter, 1000 + 5000);
}

TEST_F(ImportSessionTest, PostingCanBeCancelledOnlyBeforeTheHandOver) {
  AttachAndFill();
  SetCell(1, col::kDebit, "4980");
  SetCell(2, col::kCredit, "8400");
  screen.cancelAtStep = 1;
  PostingOutcome outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::Cancelled);
  EXPECT_EQ(PostingMessage(outcome), "");
  EXPECT_TRUE(host.postings.empty());
  EXPECT_EQ(screen.cancellingEnded, 0);
  ASSERT_FALSE(screen.progressLabels.empty());
  EXPECT_EQ(screen.progressLabels.back(), "Buchungen werden übergeben …");

  // Not cancelled: cancelling ends before the host has the batch, and no step offers it after.
  screen.cancelAtStep.reset();
  std::size_t postingsWhenEnded = 99;
  int offeredWhenEnded = -1;
  screen.onEndCancelling = [&] {
    postingsWhenEnded = host.postings.size();
    offeredWhenEnded = screen.cancelsOffered;
  };
  outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::Posted);
  EXPECT_EQ(screen.cancellingEnded, 1);
  EXPECT_EQ(postingsWhenEnded, 0u);
  EXPECT_EQ(host.postings.size(), 1u);
  EXPECT_EQ(screen.cancelsOffered, offeredWhenEnded);
}

TEST_F(ImportSessionTest, WithoutAHostNothingIsPostedAndThereIsNoBalance) {
  session.LoadStatement(Statement(kStatement));
  const ImportSession::RowsOutcome filled = session.Fill();
  EXPECT_FALSE(filled.balanceAfter);
  EXPECT_FALSE(session.BalanceBefore());
  EXPECT_EQ(session.Post(screen).result, PostingResult::Unattached);
}

TEST_F(ImportSessionTest, RowsBookedAlreadyAreCountedAndDeactivated) {
  host.posted["T2"] = {"T2", "RE", 99};
  const ImportSession::RowsOutcome filled = AttachAndFill();
  EXPECT_EQ(filled.postedRows, 1);
  EXPECT_FALSE(session.IsRowActive(2));
  ASSERT_EQ(session.PostedRows().size(), 4u);
  EXPECT_TRUE(session.PostedRows()[2]);
  EXPECT_EQ(session.PostedRows()[2], (PostedTransaction{"T2", "RE", 99}));
  for (std::size_t unbooked : {0u, 1u, 3u, 4u}) EXPECT_FALSE(session.PostedRows()[unbooked]);
  // Even with its account the booked sale adds nothing: it is inactive.
  SetCell(2, col::kCredit, "8400");
  EXPECT_EQ(session.BalanceAfter(session.MakeContext()), 1000 + 5000);
}

TEST_F(ImportSessionTest, DebtorsComeFromActiveSalesThatPass) {
  AttachAndFill();
  EXPECT_TRUE(session.CollectDebtorData().salesRows.empty());  // the sale lacks its account
  SetCell(2, col::kCredit, "8400");
  EXPECT_EQ(session.CollectDebtorData().salesRows, (std::vector<std::int32_t>{2}));
}

// A window that is not attached stands on a host that must never answer a write as done.
TEST(UnattachedHostTest, RefusesEveryWrite) {
  UnattachedHost host;
  EXPECT_NE(host.AddBookingsToBatch("x"), 0);
  EXPECT_NE(host.PostBatch("x", "RE", 1, 1, {{"T", 100}}), 0);
  EXPECT_LT(host.CreateDebtor({}), 10001);  // below the first account number: an error
}

}  // namespace
