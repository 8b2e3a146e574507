#pragma once

class DebtorDialog;

// Shows the initialised debtor dialog modally and returns once it has closed. The Qt main
// window runs its form CDebitorenDlg; tests play the user's part on the logic directly.
class DebtorDialogRunner {
 public:
  virtual ~DebtorDialogRunner() = default;
  virtual void RunModal(DebtorDialog& dialog) = 0;
};
