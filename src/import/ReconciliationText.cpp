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

std::int64_t GapSum(const Reconciliation& reconciliation) {
  std::int64_t sum = 0;
  for (const RowGap& gap : reconciliation.gaps) sum += gap.bookedCents - gap.stepCents;
  return sum;
}

// The gap rows' tool tips, each written only when it is read: a statement can have tens of
// thousands of such rows.
class GapToolTips : public ToolTipSource {
 public:
  explicit GapToolTips(std::vector<RowGap> gaps) : gaps_(std::move(gaps)) {}
  std::string Text(std::uint32_t key) const override { return RowGapText(gaps_.at(key)); }

 private:
  std::vector<RowGap> gaps_;
};

}  // namespace

std::string RowGapText(const RowGap& gap) {
  const std::string row = "Zeile " + std::to_string(gap.row + 1) + ": ";
  switch (gap.kind) {
    case BalanceGap::NotBooked:
      return row + "bewegt das Paypal-Guthaben um " + Cents(gap.stepCents) +
             ", wird aber nicht gebucht.";
    case BalanceGap::MovesNothing:
      return row + "wird mit " + Cents(gap.bookedCents) +
             " gebucht, bewegt das Paypal-Guthaben aber nicht.";
    case BalanceGap::OtherAmount:
      return row + "bewegt das Paypal-Guthaben um " + Cents(gap.stepCents) + ", wird aber mit " +
             Cents(gap.bookedCents) + " gebucht.";
  }
  return {};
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
  if (!reconciliation.gaps.empty()) {
    const std::size_t rows = reconciliation.gaps.size();
    if (rows == 1) {
      text += " 1 Zeile erklärt ";
    } else {
      text += ' ';
      text += std::to_string(rows);
      text += " Zeilen erklären ";
    }
    text += Cents(GapSum(reconciliation));
    text += " davon.";
  }
  return text;
}

void ShowRowGaps(CellTable& table, const Reconciliation* reconciliation) {
  const int rows = table.GetItemCount();
  std::shared_ptr<const GapToolTips> tips;
  if (reconciliation) tips = std::make_shared<const GapToolTips>(reconciliation->gaps);
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    const bool gap = reconciliation && next < reconciliation->gaps.size() &&
                     reconciliation->gaps[next].row == row;
    if (gap) {
      table.SetItemToolTipSource(row, col::kGross, tips, static_cast<std::uint32_t>(next++));
    } else if (table.HasItemToolTip(row, col::kGross)) {
      table.SetItemToolTipText(row, col::kGross, "");
    }
  }
}
