#include "import/RowVerdictText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ImportColumns.h"

namespace {

RowVerdict NoteVerdict(int column, bool set, int ruleNumber, std::string ruleLine) {
  RowVerdict verdict;
  verdict.checked = true;
  verdict.passed = set;
  verdict.reason = RowReason::AccountNote;
  verdict.note = {column, set};
  verdict.ruleNumber = ruleNumber;
  verdict.ruleLine = std::move(ruleLine);
  return verdict;
}

// The notes of rules asked for row after row, as a fill shows them: each row's "Ok?" tool tip is
// its own verdict's note, whatever the rows before it noted.
TEST(RowVerdictTextTest, EachRowShowsTheNoteOfItsOwnRule) {
  EXPECT_EQ(OkToolTip(NoteVerdict(col::kCredit, false, 12, "verkauf|x1|")),
            "Habenkonto ungültig, editierbar (Regel: 12=verkauf|x1|)");
  // Verdicts that differ from one another in one thing each, more of them than a fill meets in
  // a run, shown in turn and then again in another order.
  std::vector<RowVerdict> verdicts;
  for (int column : {col::kDebit, col::kCredit}) {
    for (bool set : {true, false}) {
      for (int ruleNumber : {1, 2, 12}) {
        for (const char* ruleLine : {"kauf|3400|", "kauf|3400|Kabel", ""}) {
          verdicts.push_back(NoteVerdict(column, set, ruleNumber, ruleLine));
        }
      }
    }
  }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < verdicts.size(); ++i) order.push_back(i);
  for (std::size_t i = 0; i < verdicts.size(); ++i) order.push_back((i * 5) % verdicts.size());
  for (std::size_t i = 0; i < 40; ++i) order.push_back(i % 3);
  for (std::size_t index : order) {
    const RowVerdict& verdict = verdicts[index];
    ASSERT_EQ(OkToolTipText(verdict), OkToolTip(verdict))
        << "verdict " << index << ": rule " << verdict.ruleNumber << "=" << verdict.ruleLine;
  }
}

}  // namespace
