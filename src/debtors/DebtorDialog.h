#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "debtors/DebtorData.h"
#include "import/StatementTable.h"
#include "kit/CellTable.h"

class Host;
class Screen;

// The debtor dialog's logic, toolkit-free: one proposed debtor account per sale in a table of
// the 24 debtor fields, the checks of the number fields, and the creation of the chosen accounts
// in the host. The Qt form (app/qt/CDebitorenDlg) shows the table and the two buttons over it.
// Everything but the table belongs to the main window and outlives the dialog.
class DebtorDialog {
 public:
  static constexpr int kCreateButton = 1, kCancelButton = 2, kDebtorTable = 1002;
  enum class Result { Open, Ok, Cancel };

  DebtorDialog(const DebtorData& data, const StatementTable& statement, Host& hostDocument,
               Host& hostBooks, Screen& screen);

  // Sets the table up and fills it: one row per sale, or one empty row without boxes.
  bool OnInitDialog();
  void FillDebtorRow(int dataRow);
  std::string DebtorFieldValue(std::string_view fieldName, int dataRow) const;
  // The table's click notification, after the table toggled a box; always 0.
  int OnDebtorListClick(int item, int column);
  void RecolourDebtorRow(int row);

  // Button 1. A failing host operation ends it with the exception (RunCommand reports it).
  void OnCreateAccounts();
  bool ValidateDebtors();
  bool CreateDebtorAccount(int row);

  // The buttons as the form hands them on: button 1 reports a host failure as a stop-icon
  // message and leaves the dialog open; button 2 (also Escape, Enter outside a cell editor and
  // the close box) cancels.
  void RunCommand(int controlId);
  Result GetResult() const { return result_; }

  CellTable& Table() { return table_; }
  const CellTable& Table() const { return table_; }
  Colour RowTextColour(int row) const;

 private:
  bool IsRowSkipped(int row) const;
  bool ValidateRow(int row);
  bool CheckNumberCell(int row, int column, bool (*check)(std::string&));
  void Refuse(const std::string& message);

  const DebtorData& data_;
  const StatementTable& statement_;
  Host& hostDocument_;
  Host& hostBooks_;
  Screen& screen_;
  CellTable table_;
  Result result_ = Result::Open;
};
