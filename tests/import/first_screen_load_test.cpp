// A load that fills the first screen and leaves the rest for after the window's first paint: the
// rest, the balances and the load's messages follow in FinishLoading or before any command, and
// the end is the same as a load filled whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "support/StatementGenerator.h"

namespace {

// More rows than the first screen's, with ignored rows that move PayPal's balance (so the load
// ends with a message) and more than one progress step of them.
std::string LongStatement() {
  StatementOptions options;
  options.rows = 5000;
  options.seed = 3;
  options.quotesInNames = false;
  return GenerateStatement(options);
}

class FirstScreenLoadTest : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    dlg->FillRestAfterPaint(true);
    whole.dlg->FillRestAfterPaint(false);
    wholeLocator.host = &wholeHost;
    ASSERT_EQ(whole.dlg->OnInitDialog(wholeLocator), CImportDlg::InitResult::Attached);
  }

  // Every cell of both tables, and the fields, alike.
  void ExpectSameAsWhole() {
    const CellTable& parts = Table();
    const CellTable& wholeTable = whole.dlg->ImportTable();
    ASSERT_EQ(parts.GetItemCount(), wholeTable.GetItemCount());
    for (int row = 0; row < parts.GetItemCount(); ++row) {
      for (int column = 0; column < col::kCount; ++column) {
        const Cell a = parts.CellAt(row, column).value(),
                   b = wholeTable.CellAt(row, column).value();
        ASSERT_EQ(a.text, b.text) << row << "," << column;
        ASSERT_EQ(a.toolTip, b.toolTip) << row << "," << column;
        ASSERT_EQ(a.textColour, b.textColour) << row << "," << column;
        ASSERT_EQ(a.background, b.background) << row << "," << column;
        ASSERT_EQ(a.check, b.check) << row << "," << column;
        ASSERT_EQ(a.editable, b.editable) << row << "," << column;
      }
    }
    EXPECT_EQ(fields.balanceAfter, whole.fields.balanceAfter);
    EXPECT_EQ(fields.paypalBefore, whole.fields.paypalBefore);
    EXPECT_EQ(fields.paypalAfter, whole.fields.paypalAfter);
    EXPECT_EQ(fields.statementPath, StatementPath().string());
    EXPECT_EQ(screen.Texts(), whole.screen.Texts());
  }

  LoadedWindow whole;  // the same statement, filled at once
  FakeHost wholeHost;
  FakeHostLocator wholeLocator;
};

TEST_F(FirstScreenLoadTest, TheRestFollowsAndEndsAsAWholeLoad) {
  Attach();
  const std::string statement = LongStatement();
  ChooseStatement(statement);
  whole.ChooseStatement(statement);
  ASSERT_FALSE(whole.dlg->LoadUnfinished());
  ASSERT_FALSE(whole.screen.Texts().empty()) << "the statement no longer ends with a message";

  // The first screen only: no balance after the import beside it, no message yet.
  ASSERT_TRUE(dlg->LoadUnfinished());
  EXPECT_GT(Table().GetItemCount(), 20);
  EXPECT_LT(Table().GetItemCount(), 5000);
  EXPECT_EQ(fields.balanceAfter, "");
  EXPECT_EQ(fields.paypalAfter, PaypalBalanceField{});
  EXPECT_TRUE(screen.Texts().empty());

  dlg->FinishLoading();
  EXPECT_FALSE(dlg->LoadUnfinished());
  ExpectSameAsWhole();
  dlg->FinishLoading();  // nothing left: nothing happens
  ExpectSameAsWhole();
}

// Each command first fills the rest: a click on a row of the first screen acts on the whole
// statement, and the balance after counts every row.
TEST_F(FirstScreenLoadTest, ACommandWaitsForTheRest) {
  Attach();
  const std::string statement = LongStatement();
  ChooseStatement(statement);
  whole.ChooseStatement(statement);
  ASSERT_TRUE(dlg->LoadUnfinished());
  const int row = 10;
  ASSERT_EQ(whole.dlg->ImportTable().GetCheckbox(row, col::kActive), 1);

  for (LoadedWindow* window : {static_cast<LoadedWindow*>(this), &whole}) {
    window->dlg->ImportTable().ClickCheckbox(row, col::kActive);
    window->dlg->OnImportTableClick(row, col::kActive);
  }
  EXPECT_FALSE(dlg->LoadUnfinished());
  EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 0);
  ExpectSameAsWhole();
}

// Cancelled while the rest is filled, the load ends as a cancelled whole load: no rows, and the
// statement before it shown and remembered.
TEST_F(FirstScreenLoadTest, CancelDuringTheRestKeepsTheStatementBefore) {
  Attach();
  const std::string first =
      std::string(kHeader) + "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n";
  ChooseStatement(first);
  const std::string firstPath = fields.statementPath;
  ASSERT_FALSE(dlg->LoadUnfinished());

  // The steps up to the first screen, counted on a load not cancelled.
  const int before = screen.progressSteps;
  const std::string longStatement = LongStatement();
  ChooseStatement(longStatement);
  const int firstScreenSteps = screen.progressSteps - before;
  dlg->FinishLoading();
  ChooseStatement(first);
  ASSERT_FALSE(dlg->LoadUnfinished());

  // Written elsewhere, so that the shown path changes with the load.
  const std::filesystem::path longPath = DataFolder() / "long.csv";
  WriteFile(longPath, longStatement);
  screen.fileChoices.push_back(longPath.string());
  screen.cancelAtStep = screen.progressSteps + firstScreenSteps + 1;
  dlg->OnCommand(control::kChooseFile);
  ASSERT_TRUE(dlg->LoadUnfinished());
  EXPECT_EQ(fields.statementPath, longPath.string());

  dlg->FinishLoading();
  EXPECT_FALSE(dlg->LoadUnfinished());
  EXPECT_EQ(fields.statementPath, firstPath);
  EXPECT_TRUE(dlg->Statement().empty());
  EXPECT_EQ(Table().GetItemCount(), 1);
  EXPECT_EQ(Table().GetItemText(0, col::kCase), "");
}

}  // namespace
