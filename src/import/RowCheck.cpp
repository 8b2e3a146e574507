#include "import/RowCheck.h"

#include <optional>
#include <string>

#include "import/ImportColumns.h"
#include "import/RecordFields.h"
#include "kit/CellTable.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// The steps of the check in order; a failing step, or a note, becomes the verdict's reason, so
// the last one that spoke is the one the "Ok?" tool tip shows.
class RowChecker {
 public:
  RowChecker(const CellTable& table, int row) : table_(table), row_(row) {}

  std::string_view Text(int column) const { return table_.ItemText(row_, column); }
  bool AccountSet(int column) const { return IsAccountSet(Text(column)); }
  bool AmountZero(int column) const {
    const std::string_view text = Text(column);
    if (const std::optional<std::int64_t> cents = WrittenAmountCents(text)) return *cents == 0;
    return IsZeroAmount(AmountToDouble(text));
  }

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

  // An account the record line carries, once the steps before found it set.
  void FailIfNotRecordAccount(int column, RowReason reason) {
    const std::string_view text = Text(column);
    FailIf(IsAccountSet(text) && !IsRecordAccount(text), reason);
  }

  RowVerdict& Verdict() { return verdict_; }

 private:
  const CellTable& table_;
  int row_;
  RowVerdict verdict_{true, true, RowReason::None, {}, 0, {}};
};

// What the host would refuse in the row's record lines: the booking date (field 1), the booking
// text (field 5), the accounts (fields 7 and 8; a sale's credit and fee accounts in its split
// lines) and the amounts (field 6) as the record builder writes them. Only amounts not zero are
// read: a zero amount has failed before.
void CheckRecordFields(RowChecker& check, bool sale) {
  check.FailIf(!IsRecordDate(check.Text(col::kDate)), RowReason::DateInvalid);
  check.FailIf(!FitsRecordField(check.Text(col::kText)), RowReason::TextTooLong);
  check.FailIfNotRecordAccount(col::kDebit, RowReason::DebitNotNumber);
  check.FailIfNotRecordAccount(col::kCredit, RowReason::CreditNotNumber);
  if (sale) check.FailIfNotRecordAccount(col::kFeeAccount, RowReason::FeeAccountNotNumber);
  const std::string_view gross = check.Text(col::kGross), fee = check.Text(col::kFee);
  const bool grossSet = !check.AmountZero(col::kGross), feeSet = !check.AmountZero(col::kFee);
  if (sale && grossSet && feeSet) {
    check.FailIf(!IsRecordAmount(SaleHeadAmountText(gross, fee)), RowReason::SaleTotalTooLarge);
  }
  // A sale's split line carries the gross as it stands, a transfer's or purchase's line without
  // its signs and full stops.
  if (grossSet) {
    check.FailIf(!IsRecordAmount(sale ? gross : PlainAmountText(gross)), RowReason::GrossTooLarge);
  }
  if (sale && feeSet) check.FailIf(!IsRecordAmount(fee), RowReason::FeeTooLarge);
}

}  // namespace

bool IsAccountSet(std::string_view text) {
  return ReadDecimalInt(text) != 0;
}

RowVerdict CheckImportRow(const CellTable& table, int row, CaseKind kind,
                          const RowAmounts& statementAmounts, RowFileFaults faults, int ruleNumber,
                          std::string_view ruleLine) {
  const bool transfer = kind == CaseKind::TransferIn || kind == CaseKind::TransferOut;
  RowChecker check(table, row);
  if (!transfer && kind != CaseKind::Purchase && kind != CaseKind::Sale) {
    if (!faults.strayQuote) return {};
    check.FailIf(true, RowReason::StrayQuote);
    return std::move(check.Verdict());
  }

  // A purchase's or a sale's other account comes from the rules and gets the note.
  const int ruledColumn = transfer                         ? -1
                          : statementAmounts.grossNegative ? col::kDebit
                                                           : col::kCredit;
  if (ruledColumn == col::kDebit) {
    check.Note(col::kDebit);
  } else {
    check.FailIf(!check.AccountSet(col::kDebit), RowReason::DebitInvalid);
  }
  if (ruledColumn == col::kCredit) {
    check.Note(col::kCredit);
  } else {
    check.FailIf(!check.AccountSet(col::kCredit), RowReason::CreditInvalid);
  }
  const bool split = kind == CaseKind::Sale && statementAmounts.feeNonZero;
  const bool feeAccountWanted = split;
  check.FailIf(check.AccountSet(col::kFeeAccount) != feeAccountWanted,
               RowReason::FeeAccountInvalid);
  check.FailIf(check.AmountZero(col::kGross), RowReason::GrossInvalid);
  const bool feeWanted = split;
  check.FailIf(check.AmountZero(col::kFee) == feeWanted, RowReason::FeeInvalid);
  check.FailIf(check.Text(col::kText).empty(), RowReason::TextMissing);
  CheckRecordFields(check, split);
  check.FailIf(faults.codeRefused, RowReason::CodeRefused);
  check.FailIf(faults.strayQuote, RowReason::StrayQuote);

  RowVerdict& verdict = check.Verdict();
  verdict.ruleNumber = ruleNumber;
  if (ruleNumber != 0 && verdict.note.column >= 0) verdict.ruleLine = ruleLine;
  return std::move(verdict);
}
