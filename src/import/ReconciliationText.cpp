/*
 * Turns a finished reconciliation into German sentences, table tool tips and a comparison with the
 * books. Amounts stay whole cents through every sum and comparison and become text only when a
 * sentence is built. The comparison brings the books' balances and PayPal's to the same basis
 * first, then writes a note only where they still differ, so an empty note means agreement or
 * nothing to compare. The tool tips rely on the gaps being in ascending row order, as Reconcile
 * leaves them.
 */
#include "import/ReconciliationText.h"

#include <memory>
#include <utility>
#include <vector>

#include "import/ImportColumns.h"
#include "kit/CellTable.h"
#include "text/Amount.h"

namespace {

std::string Cents(std::int64_t cents) {
  return AmountText(static_cast<double>(cents) / 100.0);
}

}  // namespace

// The kind decides which amounts appear: the side that is zero is left out, since the wording
// already says so. The empty text after the switch is reached only by a value outside the
// enumerators.
std::string RowGapReason(const RowGap& gap) {
  // Built by appending: a literal before a temporary trips GCC 12's -Wrestrict.
  const std::string step = Cents(gap.stepCents), booked = Cents(gap.bookedCents);
  switch (gap.kind) {
    case BalanceGap::NotBooked:
      return "bewegt das Paypal-Guthaben um " + step + ", wird aber nicht gebucht.";
    case BalanceGap::MovesNothing:
      return "wird mit " + booked + " gebucht, bewegt das Paypal-Guthaben aber nicht.";
    case BalanceGap::OtherAmount:
      return "bewegt das Paypal-Guthaben um " + step + ", wird aber mit " + booked + " gebucht.";
  }
  return {};
}

std::string RowGapText(const RowGap& gap) {
  std::string text = "Zeile ";
  text += std::to_string(gap.row + 1);
  text += ": ";
  text += RowGapReason(gap);
  return text;
}

// The sign is the books' deviation from PayPal: a row that moved -350 cents and is not booked adds
// 0 - (-350) = +350. Deviations of opposite sign cancel, so the sum can be 0 although there are
// gaps.
std::int64_t GapSum(const Reconciliation& reconciliation) {
  std::int64_t sum = 0;
  for (const RowGap& gap : reconciliation.gaps) sum += gap.bookedCents - gap.stepCents;
  return sum;
}

std::string GapRowsSummary(const Reconciliation& reconciliation) {
  const std::size_t rows = reconciliation.gaps.size();
  std::string text = std::to_string(rows);
  text += rows == 1 ? " Zeile erklärt " : " Zeilen erklären zusammen ";
  text += Cents(GapSum(reconciliation));
  return text;
}

namespace {

// The gap rows' tool tips, each written only when it is read: a statement can have tens of
// thousands of such rows.
class GapToolTips : public ToolTipSource {
 public:
  // Holds its own copy of the gaps, so a tip can still be written after the reconciliation is
  // gone. A key is an index into this copy, not a table row.
  explicit GapToolTips(std::vector<RowGap> gaps) : gaps_(std::move(gaps)) {}
  std::string Text(std::uint32_t key) const override { return RowGapText(gaps_.at(key)); }

 private:
  std::vector<RowGap> gaps_;
};

}  // namespace

std::string GapRowsAfterFill(const Reconciliation& reconciliation) {
  const std::size_t rows = reconciliation.gaps.size();
  const std::string sum = Cents(GapSum(reconciliation));
  if (rows == 1) {
    return "1 Zeile des Kontoauszugs wird anders gebucht, als sie das Paypal-Guthaben bewegt; "
           "die Buchhaltung weicht dadurch um " +
           sum + " von Paypal ab. Warum, sagt der Tooltip ihrer Spalte 'Brutto'.";
  }
  return std::to_string(rows) +
         " Zeilen des Kontoauszugs werden anders gebucht, als sie das Paypal-Guthaben bewegen; "
         "die Buchhaltung weicht dadurch zusammen um " +
         sum + " von Paypal ab. Warum, sagt der Tooltip ihrer Spalte 'Brutto'.";
}

std::string BalanceBeforeDiffers(std::int64_t booksCents, std::int64_t paypalCents) {
  return "Das Paypal-Konto im Buchhaltungsprogramm weicht um " + Cents(booksCents - paypalCents) +
         " vom Paypal-Guthaben vor dem Kontoauszug ab: Fehlt ein früherer Kontoauszug, oder wurde "
         "dieser schon importiert?";
}

std::string BalanceAfterDiffers(std::int64_t booksCents, std::int64_t paypalCents,
                                const Reconciliation& reconciliation) {
  std::string text = "Nach dem Import weicht das Paypal-Konto um " +
                     Cents(booksCents - paypalCents) + " vom Paypal-Guthaben ab.";
  const std::int64_t explained = GapSum(reconciliation);
  // Rows whose differences cancel out explain none of it.
  if (explained != 0) {
    const std::size_t rows = reconciliation.gaps.size();
    if (rows == 1) {
      text += " 1 Zeile erklärt ";
    } else {
      text += ' ';
      text += std::to_string(rows);
      text += " Zeilen erklären ";
    }
    text += Cents(explained);
    text += " davon.";
  }
  return text;
}

PaypalComparison ComparePaypal(const Reconciliation& reconciliation, const BooksBalances& books) {
  PaypalComparison comparison;
  comparison.monthEndBooks.resize(reconciliation.monthEnds.size());
  // Without a balance before the import nothing is compared, not even a given balance after it.
  // The month ends are already sized, so their empty entries still match monthEnds by index.
  if (!books.before) return comparison;
  // A host that tells its batch holds every posted row: those of this statement too.
  const std::int64_t inBatch = books.inBatch.value_or(0);
  const std::int64_t inBooks = books.inBatch ? reconciliation.inBooksCents : 0;
  // With 10000 in the host, 3000 in the batch and 2000 from statement rows already in the books,
  // before is 13000. That agrees with a PayPal balance of 11000 before the statement, because
  // 11000 + 2000 = 13000.
  const std::int64_t before = *books.before + inBatch;
  if (before != reconciliation.paypalBefore + inBooks)
    comparison.beforeDiffers = BalanceBeforeDiffers(before - inBooks, reconciliation.paypalBefore);
  if (books.after && *books.after + inBatch != reconciliation.paypalAfter) {
    comparison.afterDiffers =
        BalanceAfterDiffers(*books.after + inBatch, reconciliation.paypalAfter, reconciliation);
  }
  for (std::size_t i = 0; i < reconciliation.monthEnds.size(); ++i) {
    const MonthEnd& end = reconciliation.monthEnds[i];
    // The starting balance holds all rows already in the books, also those after this month end,
    // so their steps come off again. If 500 of 2000 cents fall up to here, 1500 are subtracted.
    const std::int64_t laterInBooks = books.inBatch ? inBooks - end.inBooksCents : 0;
    comparison.monthEndBooks[i] = before - laterInBooks + end.bookedCents;
  }
  return comparison;
}

std::string InBatchNote(std::int64_t cents) {
  return "Dazu kommen " + Cents(cents) +
         " aus dem noch nicht verbuchten Buchungsstapel; der Vergleich mit Paypal zählt sie mit.";
}

void ShowRowGaps(CellTable& table, const Reconciliation* reconciliation) {
  const int rows = table.GetItemCount();
  std::shared_ptr<const GapToolTips> tips;
  if (reconciliation) tips = std::make_shared<const GapToolTips>(reconciliation->gaps);
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    // One forward pass suffices because gaps has at most one entry per row, in ascending order. An
    // entry out of order would never match, and next would stay on it, leaving the later gaps
    // without a tip.
    const bool gap = reconciliation && next < reconciliation->gaps.size() &&
                     reconciliation->gaps[next].row == row;
    if (gap) {
      table.SetItemToolTipSource(row, col::kGross, tips, static_cast<std::uint32_t>(next++));
    } else if (table.HasItemToolTip(row, col::kGross)) {
      table.SetItemToolTipText(row, col::kGross, "");
    }
  }
}

PaypalBalanceTexts MakePaypalBalanceTexts(const Reconciliation& reconciliation,
                                          const BooksBalances& books) {
  PaypalBalanceTexts texts;
  texts.before.text = Cents(reconciliation.paypalBefore);
  texts.after.text = Cents(reconciliation.paypalAfter);
  PaypalComparison comparison = ComparePaypal(reconciliation, books);
  texts.before.differs = std::move(comparison.beforeDiffers);
  texts.after.differs = std::move(comparison.afterDiffers);
  texts.monthEndBooks = std::move(comparison.monthEndBooks);
  // The note depends on the balance before as well, since without it ComparePaypal returns before
  // the batch is counted.
  if (books.before && books.inBatch && *books.inBatch != 0)
    texts.before.note = InBatchNote(*books.inBatch);
  return texts;
}
