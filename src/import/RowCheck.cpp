#include "import/RowCheck.h"

#include <string>

#include "import/ImportColumns.h"
#include "kit/CellTable.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// The steps of the check in order; a failing step, or a note, becomes the verdict's reason, so
// the last one that spoke is the one the "Ok?" tool tip shows.
class RowChecker {
 public:
  RowChecker(const CellTable& table, int row) : table_(table), row_(row) {}

  std::string Text(int column) const { return table_.GetItemText(row_, column); }
  bool AccountSet(int column) const { return IsAccountSet(Text(column)); }
  bool AmountZero(int column) const { return IsZeroAmount(AmountToDouble(Text(column))); }

  void FailIf(bool failing, RowReason reason) {
    if (!failing) return;
    verdict_.reason = reason;
    verdict_.passed = false;
  }

  void Note(int column) {
    const bool set = AccountSet(column);
    verdict_.note = {column, set};
    verdict_.reason = RowReason::AccountNote;
    if (!set) verdict_.passed = false;
  }

  RowVerdict& Verdict() { return verdict_; }

 private:
  const CellTable& table_;
  int row_;
  RowVerdict verdict_{true, true, RowReason::None, {}, 0, {}};
};

}  // namespace

bool IsAccountSet(std::string_view text) {
  return ReadDecimalInt(text) != 0;
}

RowVerdict CheckImportRow(const CellTable& table, int row, CaseKind kind, int ruleNumber,
                          std::string_view ruleLine) {
  const bool transfer = kind == CaseKind::TransferIn || kind == CaseKind::TransferOut;
  if (!transfer && kind != CaseKind::Purchase && kind != CaseKind::Sale) return {};
  RowChecker check(table, row);

  if (kind == CaseKind::Purchase) {
    check.Note(col::kDebit);
  } else {
    check.FailIf(!check.AccountSet(col::kDebit), RowReason::DebitInvalid);
  }
  if (kind == CaseKind::Sale) {
    check.Note(col::kCredit);
  } else {
    check.FailIf(!check.AccountSet(col::kCredit), RowReason::CreditInvalid);
  }
  const bool feeAccountWanted = kind == CaseKind::Sale;
  check.FailIf(check.AccountSet(col::kFeeAccount) != feeAccountWanted,
               RowReason::FeeAccountInvalid);
  check.FailIf(check.AmountZero(col::kGross), RowReason::GrossInvalid);
  const bool feeWanted = kind == CaseKind::Sale;
  check.FailIf(check.AmountZero(col::kFee) == feeWanted, RowReason::FeeInvalid);
  check.FailIf(check.Text(col::kText).empty(), RowReason::TextMissing);

  RowVerdict& verdict = check.Verdict();
  verdict.ruleNumber = ruleNumber;
  if (ruleNumber != 0 && verdict.note.column >= 0) verdict.ruleLine = ruleLine;
  return std::move(verdict);
}
