#include <optional>

#include "app/ImportDlg.h"
#include "debtors/DebtorDialog.h"
#include "debtors/DebtorDialogRunner.h"
#include "debtors/DebtorMessages.h"
#include "import/ImportContext.h"

namespace {

// The import table as the collection of sales sees it. The row checks of one command share one
// snapshot of the settings and rules, taken at the first check.
class DialogSalesSource : public SalesSource {
 public:
  explicit DialogSalesSource(CImportDlg& dialog) : dialog_(dialog) {}
  int RowCount() const override { return dialog_.ImportTable().GetItemCount(); }
  bool IsRowActive(int row) const override { return dialog_.IsRowActive(row); }
  bool CheckRow(int row) override {
    if (!context_) context_.emplace(dialog_.MakeImportContext());
    return context_->CheckRow(dialog_.ImportTable(), row);
  }
  std::string CaseText(int row) const override {
    return dialog_.ImportTable().GetItemText(row, col::kCase);
  }

 private:
  CImportDlg& dialog_;
  std::optional<ImportContext> context_;
};

}  // namespace

DebtorData CImportDlg::CollectDebtorData() {
  DialogSalesSource table(*this);
  return ::CollectDebtorData(table, settings_);
}

void CImportDlg::OnCreateDebtors() {
  // Accounts can only be created in a host; without one nothing is proposed.
  if (!IsAttached()) {
    screen_.ShowMessage(debtor_text::kUnattached, MsgButtons::Ok);
    return;
  }
  const DebtorData data = CollectDebtorData();
  DebtorDialog dialog(data, statement_, *host_, *host_, screen_);
  dialog.OnInitDialog();
  if (debtorRunner_) debtorRunner_->RunModal(dialog);
}
