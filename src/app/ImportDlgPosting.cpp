// The window's posting, balance and debtor commands over the session.
#include "app/ImportDlg.h"
#include "app/SessionView.h"
#include "debtors/DebtorDialog.h"
#include "debtors/DebtorDialogRunner.h"
#include "debtors/DebtorMessages.h"
#include "posting/BookingRecordBuilder.h"
#include "posting/PostingRow.h"

void CImportDlg::ShowBalances(bool beforeImport) {
  // Unattached there is no balance: the fields stay as they are.
  if (beforeImport) {
    ShowBalanceBefore(fields_, session_.BalanceBefore());
  } else {
    // Null because no row verdicts are at hand here; OnHeaderClick passes those it has just got
    // from RefreshAllRows.
    ShowBalancesAfter(MakeImportContext(), nullptr);
  }
}

void CImportDlg::ShowBalancesAfter(const ImportContext& context, const std::vector<bool>* counted) {
  // One call yields the figures for both displays below, so they rest on the same context and the
  // same verdicts.
  const ImportSession::Balances balances = session_.BalancesAfter(context, counted);
  ShowBalanceAfter(fields_, balances.after);
  ShowPaypalBalances(fields_, {balances.before, balances.after, balances.inBatch}, balances.paypal);
}

bool CImportDlg::BuildBookingRecord(int row, int offset, std::string& records) {
  // The builder lives for this call only and takes its record texts afresh; the flag is false here
  // and true in BuildSaleRecord.
  BookingRecordBuilder builder(session_.Books(), screen_, session_.RecordTextsNow(false));
  return builder.BuildBookingRecord(session_.PostingRowOf(row), row, offset, records);
}

bool CImportDlg::BuildSaleRecord(int row, int offset, std::string& records) {
  BookingRecordBuilder builder(session_.Books(), screen_, session_.RecordTextsNow(true));
  return builder.BuildSaleRecord(session_.PostingRowOf(row), row, offset, records);
}

bool CImportDlg::CheckAccountExists(const std::string& accountText, int rowNumber) {
  // The leading :: is needed: without it the name would find this two-parameter member instead of
  // the free function.
  return ::CheckAccountExists(session_.Books(), screen_, accountText, rowNumber);
}

void CImportDlg::OnPostBookings() {
  // Post runs to its end first, with the screen at hand for its own use, and only then is its
  // outcome shown.
  ShowPostingOutcome(screen_, session_.Post(screen_));
}

void CImportDlg::OnCreateDebtors() {
  // Accounts can only be created in a host; without one nothing is proposed.
  if (!IsAttached()) {
    screen_.ShowMessage(debtor_text::kUnattached, MsgButtons::Ok);
    return;
  }
  const DebtorData data = session_.CollectDebtorData();
  // The one host fills two of the dialog's parameters; the check above has made sure that the
  // session is attached.
  DebtorDialog dialog(data, session_.Statement(), session_.Books(), session_.Books(), screen_);
  // Runs before the runner gets the dialog, and also when no runner is set.
  dialog.OnInitDialog();
  if (debtorRunner_) debtorRunner_->RunModal(dialog);
}
