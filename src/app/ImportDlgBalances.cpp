// The balance display: the PayPal account's balance before the import, and after it with the
// active rows that pass the row check.
#include "app/ImportDlg.h"
#include "import/ImportColumns.h"
#include "import/ImportContext.h"
#include "posting/BalanceText.h"
#include "text/Text.h"

namespace {

// The balance of the PayPal account as the host reports it, as an amount text.
std::string PaypalBalanceText(Host& host, const std::string& paypalAccount) {
  std::int16_t unused = 0;
  return BalanceText(host.GetAccountBalance(ReadDecimalInt(paypalAccount), unused));
}

}  // namespace

void CImportDlg::ShowBalances(bool beforeImport) {
  if (beforeImport) {
    // Unattached there is no balance: the field stays empty.
    if (!IsAttached()) return;
    fields_.SetBalanceBeforeText(PaypalBalanceText(*host_, exitValues_.paypalAccount));
    return;
  }
  ShowBalanceAfterImport(MakeImportContext());
}

// checked: for each row whether it is active and passes, known from a check made since the
// row's cells last changed; the same check again would give the same answer and tool tips.
void CImportDlg::ShowBalanceAfterImport(const ImportContext& context,
                                        const std::vector<bool>* checked) {
  if (!IsAttached()) return;
  double total = AmountToDouble(PaypalBalanceText(*host_, exitValues_.paypalAccount));
  int rows = importTable_.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    bool counts = checked ? (*checked)[static_cast<std::size_t>(row)]
                          : IsRowActive(row) && context.CheckRow(importTable_, row);
    if (!counts) continue;
    total = AddRoundedAmount(total, importTable_.GetItemText(row, col::kGross));
    const std::string fee = importTable_.GetItemText(row, col::kFee);
    if (!fee.empty()) total = AddRoundedAmount(total, fee);
  }
  fields_.SetBalanceAfterText(AmountText(total));
}
