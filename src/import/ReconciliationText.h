#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/Reconciliation.h"

class CellTable;

// The one place where a reconciliation with PayPal's balance becomes the texts the window and the
// command line show.

// Why a row differs from its step in PayPal's balance; with its row, counted from 1.
std::string RowGapReason(const RowGap& gap);
std::string RowGapText(const RowGap& gap);
// What the import books minus what PayPal's balance moved, over the rows that differ.
std::int64_t GapSum(const Reconciliation& reconciliation);
// "3 Zeilen erklären zusammen -61,12": the rows that differ and their sum, for the command line.
std::string GapRowsSummary(const Reconciliation& reconciliation);
// The one message after a fill whose rows explain a difference.
std::string GapRowsAfterFill(const Reconciliation& reconciliation);
// The note of a balance field that differs from PayPal's: before or after the import.
std::string BalanceBeforeDiffers(std::int64_t booksCents, std::int64_t paypalCents);
std::string BalanceAfterDiffers(std::int64_t booksCents, std::int64_t paypalCents,
                                const Reconciliation& reconciliation);

// The books' side of a comparison with PayPal: the host's balance before and after the import
// and, from a host that tells it, what still waits in its batch.
struct BooksBalances {
  std::optional<std::int64_t> before, after;
  std::optional<std::int64_t> inBatch;
};
// Where the books differ from PayPal, in the notes above (empty where they agree or without
// books), and where the books stand at each month end (nothing without books). When the host
// tells its batch, the books are its balance plus the batch, and the statement's rows that are
// in the books already count as booked before its first row.
struct PaypalComparison {
  std::string beforeDiffers, afterDiffers;
  std::vector<std::optional<std::int64_t>> monthEndBooks;  // one per month end
};
PaypalComparison ComparePaypal(const Reconciliation& reconciliation, const BooksBalances& books);
// The one line that says the comparison counts the batch that is not journalized yet.
std::string InBatchNote(std::int64_t cents);

// PayPal's own balance beside one of the books' balance fields: its amount text (empty: none to
// show, the field hidden), and when the books' balance differs from it, why (empty: they agree);
// note: what else the comparison took into account (shown, but no difference).
struct PaypalBalanceField {
  std::string text;
  std::string differs;
  std::string note = {};
  bool operator==(const PaypalBalanceField&) const = default;
};
// PayPal's balance before and after the statement, as the window beside its balance fields and
// the command line in its report show it, and where the books stand at each month end (as
// ComparePaypal says).
struct PaypalBalanceTexts {
  PaypalBalanceField before, after;
  std::vector<std::optional<std::int64_t>> monthEndBooks;
};
PaypalBalanceTexts MakePaypalBalanceTexts(const Reconciliation& reconciliation,
                                          const BooksBalances& books);

// Each row's gap as the tool tip of its "Brutto" cell; the cells of the other rows lose theirs.
void ShowRowGaps(CellTable& table, const Reconciliation* reconciliation);
