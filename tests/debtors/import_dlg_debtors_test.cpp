// Command 1003 of the main window: the sales it proposes, the dialog it runs, and what stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DebtorStatement.h"
#include "debtors/DebtorDialog.h"
#include "debtors/DebtorDialogRunner.h"
#include "import/ImportFixture.h"

namespace {

using Texts = std::vector<std::string>;

// Plays the user's part in the dialog, which OnCreateDebtors has initialised.
class ScriptedDebtorRunner : public DebtorDialogRunner {
 public:
  // May stay empty: the run is then counted and the dialog returns untouched.
  std::function<void(DebtorDialog&)> play;
  int runs = 0;
  void RunModal(DebtorDialog& dialog) override {
    ++runs;
    if (play) play(dialog);
  }
};

class ImportDlgDebtorsTest : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    // Must follow the base SetUp, which provides dlg. The dialog gets only a pointer, so the
    // runner is a fixture member and outlives every command a test sends.
    dlg->SetDebtorDialogRunner(&runner);
  }
  // Every cell's text and tool tip, to tell whether the command left the table as it was.
  Texts Snapshot() {
    Texts cells;
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      for (int column = 0; column < Table().GetColumnCount(); ++column) {
        cells.push_back(Text(row, column) + "|" + Tip(row, column));
      }
    }
    return cells;
  }

  ScriptedDebtorRunner runner;
};

TEST_F(ImportDlgDebtorsTest, ProposesEveryActiveSaleAndCreatesTheTickedOnes) {
  Load(kDebtorStatement);
  ClickActive(3);  // the second sale of the same buyer is left out in the main table
  screen.messages.clear();
  // Taken after the click, so the deactivated row belongs to the state the command must leave
  // alone.
  const Texts before = Snapshot();
  Texts designations;
  // Reads the proposals before pressing the button, while the table is still as the command filled
  // it.
  runner.play = [&](DebtorDialog& dialog) {
    for (int row = 0; row < dialog.Table().GetItemCount(); ++row) {
      designations.push_back(dialog.Table().GetItemText(row, 1));
    }
    dialog.RunCommand(DebtorDialog::kCreateButton);
    EXPECT_EQ(dialog.GetResult(), DebtorDialog::Result::Ok);
  };
  dlg->OnCommand(control::kCreateDebtors);
  EXPECT_EQ(runner.runs, 1);
  // Two names, one per buyer: the row switched off above brings no second "Max Muster".
  EXPECT_EQ(designations, (Texts{"Max Muster", "Jürgen Müller"}));
  ASSERT_EQ(host.debtors.size(), 2u);
  EXPECT_EQ(host.debtors[0].street, "Hauptstraße 1");
  EXPECT_EQ(host.debtors[0].postcode, 1067);
  EXPECT_EQ(host.debtors[1].city, "Düsseldorf");
  EXPECT_EQ(screen.Texts(), Texts{"Ihre Konten wurden erzeugt."});
  // Back at zero, each wait cursor that was set has been taken away again.
  EXPECT_EQ(screen.waitCursorDepth, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ImportDlgDebtorsTest, StatementWithoutSalesStillOpensTheDialog) {
  // Keeps only what precedes the first "05.03.2012", which leaves the statement without its sales.
  Load(kDebtorStatement.substr(0, kDebtorStatement.find("05.03.2012")));
  // No table has -1 rows, so this value would show that the script never ran.
  int rows = -1;
  runner.play = [&](DebtorDialog& dialog) { rows = dialog.Table().GetItemCount(); };
  dlg->OnCommand(control::kCreateDebtors);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(rows, 1);
}

TEST_F(ImportDlgDebtorsTest, EditedMappingTakesEffectAtTheNextCommand) {
  Load(kDebtorStatement);
  std::string designation;
  // Only reads and presses nothing, so neither run creates an account. The second run overwrites
  // the designation of the first.
  runner.play = [&](DebtorDialog& dialog) { designation = dialog.Table().GetItemText(0, 1); };
  dlg->OnCommand(control::kCreateDebtors);
  EXPECT_EQ(designation, "Max Muster");
  // The statement is not loaded again, so the changed designation shows that the mapping is read
  // when the command runs.
  SetSetting(settings::kDebtorFieldMap, "Bezeichnung|Von E-Mail-Adresse");
  dlg->OnCommand(control::kCreateDebtors);
  EXPECT_EQ(designation, "max@example.de");
  EXPECT_TRUE(host.debtors.empty());  // cancelled both times
}

TEST_F(ImportDlgDebtorsTest, UnattachedWindowRefusesAndOpensNothing) {
  // Has to be set before OnInitDialog, which is called again here to look for the host with the
  // changed locator.
  locator.installed = false;
  dlg->OnInitDialog(locator);
  ChooseStatement(kDebtorStatement);
  // Drops whatever initialising and choosing the statement reported, so that the comparison below
  // sees the refusal alone.
  screen.messages.clear();
  dlg->OnCommand(control::kCreateDebtors);
  EXPECT_EQ(runner.runs, 0);
  EXPECT_EQ(screen.Texts(), Texts{"Keine Verbindung zum Buchhaltungsprogramm. Debitorenkonten "
                                  "können nicht erstellt werden."});
}

}  // namespace
