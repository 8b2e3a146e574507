/*
 * Carries values from the session to the window's fields and turns the outcome of a fill into
 * messages. Saved values can be shown without a host; attaching then adds the ranges and the
 * opening balance. The outcome functions build on each other, the one for a fill adding its own
 * message after the common part.
 */
#include "app/SessionView.h"

#include "host/HostLocator.h"
#include "import/ImportMessages.h"
#include "import/ReconciliationText.h"
#include "kit/Screen.h"
#include "posting/BalanceText.h"

void ShowSavedValues(ImportSession& session, MainWindowFields& fields) {
  const ExitValues& saved = session.SavedValues();
  fields.SetAccountFieldText(AccountField::Paypal, saved.paypalAccount);
  fields.SetAccountFieldText(AccountField::Transit, saved.transitAccount);
  fields.SetAccountFieldText(AccountField::Fee, saved.feeAccount);
  fields.SetStatementPathText(saved.lastImportFile);
  session.InsertTableColumns();
}

void AttachHost(ImportSession& session, MainWindowFields& fields, HostLocator& locator) {
  // Attaching comes first, because the ranges and the balance below are asked of the attached
  // session.
  session.Attach(locator.Attach());
  // A blank entry, so that the list also offers a choice that names no range.
  fields.AddRange(" ");
  for (const std::string& range : session.DocumentRanges()) fields.AddRange(range);
  // Selected only once the list is filled, since the search sees just the entries already added. A
  // saved range that is not found leaves nothing selected.
  fields.SelectRangeIgnoreCase(session.SavedValues().lastRange);
  ShowBalanceBefore(fields, session.BalanceBefore());
}

void ShowBalanceBefore(MainWindowFields& fields, const std::optional<std::int64_t>& cents) {
  if (cents) fields.SetBalanceBeforeText(CentsText(*cents));
}

void ShowBalanceAfter(MainWindowFields& fields, const std::optional<std::int64_t>& cents) {
  if (cents) fields.SetBalanceAfterText(CentsText(*cents));
}

void ShowPaypalBalances(MainWindowFields& fields, const BooksBalances& books,
                        const std::optional<Reconciliation>& paypal) {
  if (!paypal) {
    // Empty values replace those of an earlier statement, which would otherwise stay on show.
    fields.SetPaypalBalances({}, {});
    return;
  }
  const PaypalBalanceTexts texts = MakePaypalBalanceTexts(*paypal, books);
  fields.SetPaypalBalances(texts.before, texts.after);
}

void ShowRowsOutcome(Screen& screen, MainWindowFields& fields,
                     const ImportSession::RowsOutcome& outcome) {
  // Without renewed balances the fields keep what they show.
  if (outcome.balancesRenewed) {
    ShowBalanceAfter(fields, outcome.balanceAfter);
    ShowPaypalBalances(fields, {outcome.balanceBefore, outcome.balanceAfter, outcome.inBatch},
                       outcome.paypal);
  }
  // Rethrown after the balances are shown, so the fields are up to date when the caller handles
  // the failure. It also skips the messages below and the one in ShowFillOutcome.
  if (outcome.hostFailure) std::rethrow_exception(outcome.hostFailure);
  if (outcome.postedRows > 0) {
    screen.ShowMessage(import_text::PostedRowsDeactivated(outcome.postedRows), MsgButtons::Ok,
                       MsgIcon::Information);
  }
}

void ShowFillOutcome(Screen& screen, MainWindowFields& fields,
                     const ImportSession::RowsOutcome& outcome) {
  ShowRowsOutcome(screen, fields, outcome);
  // Rows whose differences cancel out (a hold and its release) leave the books where PayPal
  // stands: their tool tips name them, a message would only alarm.
  if (outcome.paypal && GapSum(*outcome.paypal) != 0) {
    screen.ShowMessage(GapRowsAfterFill(*outcome.paypal), MsgButtons::Ok, MsgIcon::Information);
  }
}
