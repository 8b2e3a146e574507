// The rows of an import as values: what a text entered into a cell becomes, and what the row
// check, the balances and posting then read of it.
#include "session/ImportRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "import/ImportColumns.h"
#include "import/StatementReader.h"

namespace {

class ImportRowsTest : public ::testing::Test {
 protected:
  ImportRowsTest() {
    EXPECT_TRUE(SplitStatementText(
        "Datum,Name,Art\n01.01.2012,Bank,Einzahlungen\n02.01.2012,Shop,Zahlung\n", statement));
    texts = std::make_shared<const BookingTexts>(statement, "Name|Art");
    rows.Start(statement, texts, 0, 2);
    rows.AddRow();
    rows.AddRow();
  }

  StatementTable statement;
  std::shared_ptr<const BookingTexts> texts;
  ImportRows rows;
};

TEST_F(ImportRowsTest, AmountsAreHeldInCentsOrAsTheTextTyped) {
  struct Case {
    const char* entered;
    std::int64_t cents;
    bool heldAsText;  // no written amount: the check judges the text
  };
  const Case cases[] = {
      {"", 0, false},
      {"1.234,56", 123456, false},
      {"-0,07", -7, false},
      {"21.474.836,47", 2147483647, false},
      {"-21.474.836,48", -2147483648, false},
      {"21.474.836,48", 2147483648, true},  // beyond 32 bits of cents: kept as written
      {"9.999.999.999,99", 999999999999, true},
      {"0,00", 0, true},               // shown as typed, not as the empty text of zero
      {"1234,5", 123450, true},        // an amount, not written as the statement writes them
      {"12.345.678.901,00", 0, true},  // beyond ten billion: no amount AmountCents reads
      {"zwölf", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    rows.Enter(0, col::kGross, c.entered);
    const AmountEntry gross = rows.Gross(0);
    EXPECT_EQ(gross.text.has_value(), c.heldAsText);
    EXPECT_EQ(rows.GrossCents(0), c.cents);
    EXPECT_EQ(rows.GrossText(0), c.entered);  // the row shows what was entered
  }
  rows.SetAmounts(1, "-5,00", "-0,35");
  EXPECT_EQ(rows.GrossCents(1), -500);
  EXPECT_EQ(rows.FeeCents(1), -35);
  EXPECT_FALSE(rows.Fee(1).text);
}

TEST_F(ImportRowsTest, CaseIsAKindOrTheTextThatNamesNone) {
  struct Case {
    const char* entered;
    CaseKind kind;
    bool active;
  };
  const Case cases[] = {
      {"Kauf", CaseKind::Purchase, true},
      {"kauf", CaseKind::Purchase, true},  // A-Z case aside, as every reader compares it
      {"Sonstiges", CaseKind::None, true},
      {"", CaseKind::None, true},
      {"ignorieren", CaseKind::Ignore, false},
      {"Ignorieren", CaseKind::Ignore, true},  // only the very text of detection deactivates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    rows.Enter(0, col::kCase, c.entered);
    EXPECT_EQ(rows.Case(0), c.kind);
    EXPECT_EQ(rows.CaseShown(0), c.entered);
    EXPECT_EQ(rows.IsActive(0), c.active);
  }
  rows.SetCase(0, CaseKind::Sale);
  EXPECT_EQ(rows.CaseShown(0), "Verkauf");
}

TEST_F(ImportRowsTest, BookingTextIsTheStatementsUntilEdited) {
  EXPECT_EQ(rows.BookingText(1), "Shop Zahlung ");
  rows.Enter(1, col::kText, "Lampe");
  EXPECT_EQ(rows.BookingText(1), "Lampe");
  EXPECT_EQ(rows.BookingText(0), "Bank Einzahlungen ");
  // The statement's own text again: the row follows the statement once more.
  rows.Enter(1, col::kText, "Shop Zahlung ");
  EXPECT_EQ(rows.BookingText(1), "Shop Zahlung ");
  rows.Enter(1, col::kText, "");
  EXPECT_EQ(rows.BookingText(1), "");
}

TEST_F(ImportRowsTest, DateIsTheStatementsUntilEntered) {
  EXPECT_EQ(rows.Date(1), "02.01.2012");
  rows.Enter(1, col::kDate, "31.12.2011");
  EXPECT_EQ(rows.Date(1), "31.12.2011");
  EXPECT_EQ(rows.Date(0), "01.01.2012");
}

TEST_F(ImportRowsTest, AccountsAreSharedTextsAndEntriesAreWhatTheCheckReads) {
  rows.SetAccount(0, AccountSide::Debit, "1210");
  rows.SetAccount(1, AccountSide::Credit, "1210");
  rows.Enter(1, col::kDebit, " 77x");
  rows.Enter(1, col::kFeeAccount, "4970");
  EXPECT_EQ(rows.Account(0, AccountSide::Debit), "1210");
  EXPECT_EQ(rows.Account(0, AccountSide::Credit), "");
  const RowEntries entries = rows.Entries(1);
  EXPECT_EQ(entries.debit, " 77x");
  EXPECT_EQ(entries.credit, "1210");
  EXPECT_EQ(entries.feeAccount, "4970");
  EXPECT_EQ(entries.date, "02.01.2012");
  EXPECT_EQ(entries.text, "Shop Zahlung ");
}

TEST_F(ImportRowsTest, VerdictIsKeptWithoutItsRuleLine) {
  RowVerdict verdict;
  verdict.checked = true;
  verdict.passed = false;
  verdict.reason = RowReason::AccountNote;
  verdict.note = {col::kCredit, false};
  verdict.ruleNumber = 12;
  verdict.ruleLine = "verkauf|8400|Lampe";
  rows.SetVerdict(1, verdict);
  const RowVerdict kept = rows.Verdict(1);
  EXPECT_TRUE(kept.checked);
  EXPECT_FALSE(kept.passed);
  EXPECT_EQ(kept.reason, RowReason::AccountNote);
  EXPECT_EQ(kept.note.column, col::kCredit);
  EXPECT_FALSE(kept.note.set);
  EXPECT_EQ(kept.ruleNumber, 12);
  EXPECT_TRUE(rows.FailedCheck(1));
  // An inactive row failed nothing that counts.
  rows.SetBox(1, 0);
  EXPECT_FALSE(rows.FailedCheck(1));
  EXPECT_FALSE(rows.FailedCheck(0));  // never checked
}

TEST_F(ImportRowsTest, BlankRowHasNoBoxAndNoTexts) {
  rows.Start(statement, texts, 0, 1);
  rows.AddBlankRow();
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Box(0), -1);
  EXPECT_TRUE(rows.IsActive(0));  // no box is no cleared box
  EXPECT_EQ(rows.BookingText(0), "");
  EXPECT_EQ(rows.Date(0), "");
}

}  // namespace
