#pragma once

#include <cstdint>
#include <optional>

#include "app/MainWindowFields.h"
#include "import/ReconciliationText.h"
#include "session/ImportSession.h"

class HostLocator;
class Screen;

// How the main window's fields show a session; the command line shows it through plain fields
// the same way.

// The saved account fields and statement path, and the table's columns.
void ShowSavedValues(ImportSession& session, MainWindowFields& fields);
// Attaches the session to the running host the locator finds, lists its document ranges with the
// saved one selected, and shows the balance before the import. Throws HostError.
void AttachHost(ImportSession& session, MainWindowFields& fields, HostLocator& locator);
// A balance in its field; nothing (the field as it is) without one.
void ShowBalanceBefore(MainWindowFields& fields, const std::optional<std::int64_t>& cents);
void ShowBalanceAfter(MainWindowFields& fields, const std::optional<std::int64_t>& cents);
// PayPal's balance beside the books', marked where they differ; hidden without a reconciliation.
void ShowPaypalBalances(MainWindowFields& fields, const BooksBalances& books,
                        const std::optional<Reconciliation>& paypal);
// What a fill or renewal returned: the balances, then the host's failure (rethrown) or the
// message on the rows recognised as booked.
void ShowRowsOutcome(Screen& screen, MainWindowFields& fields,
                     const ImportSession::RowsOutcome& outcome);
// What a fill returned, as above, then one message counting the rows that are booked otherwise
// than they move PayPal's balance, when together they move the books away from it.
void ShowFillOutcome(Screen& screen, MainWindowFields& fields,
                     const ImportSession::RowsOutcome& outcome);
