// The ready settings block's debtor map on a statement in today's export layout: the debtor
// dialog's proposals take name, street, postal code, city and country from the new columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debtors/DebtorColumns.h"
#include "debtors/DebtorDialog.h"
#include "debtors/DebtorDialogRunner.h"
#include "import/ImportFixture.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

class ProposalRecorder : public DebtorDialogRunner {
 public:
  std::vector<std::vector<std::string>> rows;
  void RunModal(DebtorDialog& dialog) override {
    for (int row = 0; row < dialog.Table().GetItemCount(); ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < debtor_col::kCount; ++column) {
        cells.push_back(dialog.Table().GetItemText(row, column));
      }
      rows.push_back(cells);
    }
  }
};

TEST_F(ImportFixture, TheReadyBlockFillsTheDebtorAddressFromTodaysColumns) {
  const fs::path docs = fs::path(BRISOLUX_TEST_DATA).parent_path().parent_path() / "docs";
  ASSERT_TRUE(WriteBytes(dlg->Settings().Path(), ReadBytes(docs / "paypal-export-heute.ini")));
  ProposalRecorder recorder;
  dlg->SetDebtorDialogRunner(&recorder);
  Load(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-export-heute.csv"));
  dlg->OnCommand(control::kCreateDebtors);

  // The two completed euro sales; the pending one and the dollar sale are not proposed.
  ASSERT_EQ(recorder.rows.size(), 2u);
  struct Field {
    int column;
    std::string first, second;
  };
  const Field expected[] = {
      {1, "Jürgen Müller", "Anna Weiß"},              // Bezeichnung*
      {4, "Jürgen Müller", "Anna Weiß"},              // Firma
      {5, "Jürgen Müller", "Anna Weiß"},              // Name
      {6, "2. OG", ""},                               // Zusatz
      {7, "Königsallee 27", "Mariahilfer Straße 5"},  // Straße und Hausnummer
      {8, "40212", "1060"},                           // PLZ
      {9, "Düsseldorf", "Wien"},                      // Stadt
      {10, "Deutschland", "Österreich"},              // Land
      {12, "+49 211 555", ""},                        // Telefon
      {14, "juergen@example.de", "anna@example.at"},  // E-Mail
      {20, "14", "14"},                               // Ziel in Tagen
      {21, "7", "7"},                                 // Mit Abzug
      {22, "2,00", "2,00"},                           // Skonto in %
  };
  for (const Field& field : expected) {
    SCOPED_TRACE(std::string(debtor_col::Title(field.column)));
    EXPECT_EQ(recorder.rows[0][static_cast<std::size_t>(field.column)], field.first);
    EXPECT_EQ(recorder.rows[1][static_cast<std::size_t>(field.column)], field.second);
  }
}

}  // namespace
