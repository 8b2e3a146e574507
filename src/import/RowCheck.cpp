#include "import/RowCheck.h"

#include <optional>
#include <string>

#include "import/ImportColumns.h"
#include "import/RecordFields.h"
#include "kit/CellTable.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

bool IsZeroAmountText(std::string_view text) {
  if (const std::optional<std::int64_t> cents = WrittenAmountCents(text)) return *cents == 0;
  return IsZeroAmount(AmountToDouble(text));
}

// The cells the check reads, each read from the table and judged once.
struct RowCells {
  RowCells(const CellTable& table, int row)
      : debit(ReadAccountText(table.ItemText(row, col::kDebit))),
        credit(ReadAccountText(table.ItemText(row, col::kCredit))),
        feeAccount(ReadAccountText(table.ItemText(row, col::kFeeAccount))),
        date(table.ItemText(row, col::kDate)),
        text(table.ItemText(row, col::kText)),
        gross(table.ItemText(row, col::kGross)),
        fee(table.ItemText(row, col::kFee)),
        grossZero(IsZeroAmountText(gross)),
        feeZero(IsZeroAmountText(fee)) {}

  AccountText debit, credit, feeAccount;
  std::string_view date, text, gross, fee;
  bool grossZero, feeZero;
};

// The steps of the check in order; a failing step, or a note, becomes the verdict's reason, so
// the last one that spoke is the one the "Ok?" tool tip shows.
class RowChecker {
 public:
  void FailIf(bool failing, RowReason reason) {
    if (!failing) return;
    verdict_.reason = reason;
    verdict_.passed = false;
  }

  void Note(int column, const AccountText& account) {
    verdict_.note = {column, account.set};
    verdict_.reason = RowReason::AccountNote;
    if (!account.set) verdict_.passed = false;
  }

  // An account the record line carries, once the steps before found it set.
  void FailIfNotRecordAccount(const AccountText& account, RowReason reason) {
    FailIf(account.set && !account.recordAccount, reason);
  }

  RowVerdict& Verdict() { return verdict_; }

 private:
  RowVerdict verdict_{true, true, RowReason::None, {}, 0, {}};
};

// What the host would refuse in the row's record lines: the booking date (field 1), the booking
// text (field 5), the accounts (fields 7 and 8; a sale's credit and fee accounts in its split
// lines) and the amounts (field 6) as the record builder writes them. Only amounts not zero are
// read: a zero amount has failed before.
void CheckRecordFields(RowChecker& check, const RowCells& cells, bool sale) {
  check.FailIf(!IsRecordDate(cells.date), RowReason::DateInvalid);
  check.FailIf(!FitsRecordField(cells.text), RowReason::TextTooLong);
  check.FailIfNotRecordAccount(cells.debit, RowReason::DebitNotNumber);
  check.FailIfNotRecordAccount(cells.credit, RowReason::CreditNotNumber);
  if (sale) check.FailIfNotRecordAccount(cells.feeAccount, RowReason::FeeAccountNotNumber);
  const bool grossSet = !cells.grossZero, feeSet = !cells.feeZero;
  if (sale && grossSet && feeSet) {
    check.FailIf(!IsSaleHeadRecordAmount(cells.gross, cells.fee), RowReason::SaleTotalTooLarge);
  }
  // A sale's split line carries the gross as it stands, a transfer's or purchase's line without
  // its signs and full stops.
  if (grossSet) {
    check.FailIf(!(sale ? IsRecordAmount(cells.gross) : IsPlainRecordAmount(cells.gross)),
                 RowReason::GrossTooLarge);
  }
  if (sale && feeSet) check.FailIf(!IsRecordAmount(cells.fee), RowReason::FeeTooLarge);
}

}  // namespace

bool IsAccountSet(std::string_view text) {
  return ReadDecimalInt(text) != 0;
}

RowVerdict CheckImportRow(const CellTable& table, int row, CaseKind kind,
                          const RowAmounts& statementAmounts, RowFileFaults faults, int ruleNumber,
                          std::string_view ruleLine) {
  const bool transfer = kind == CaseKind::TransferIn || kind == CaseKind::TransferOut;
  RowChecker check;
  if (!transfer && kind != CaseKind::Purchase && kind != CaseKind::Sale) {
    if (!faults.strayQuote) return {};
    check.FailIf(true, RowReason::StrayQuote);
    return std::move(check.Verdict());
  }

  // A purchase's or a sale's other account comes from the rules and gets the note.
  const int ruledColumn = transfer                         ? -1
                          : statementAmounts.grossNegative ? col::kDebit
                                                           : col::kCredit;
  const RowCells cells(table, row);
  if (ruledColumn == col::kDebit) {
    check.Note(col::kDebit, cells.debit);
  } else {
    check.FailIf(!cells.debit.set, RowReason::DebitInvalid);
  }
  if (ruledColumn == col::kCredit) {
    check.Note(col::kCredit, cells.credit);
  } else {
    check.FailIf(!cells.credit.set, RowReason::CreditInvalid);
  }
  const bool split = kind == CaseKind::Sale && statementAmounts.feeNonZero;
  const bool feeAccountWanted = split;
  check.FailIf(cells.feeAccount.set != feeAccountWanted, RowReason::FeeAccountInvalid);
  check.FailIf(cells.grossZero, RowReason::GrossInvalid);
  const bool feeWanted = split;
  check.FailIf(cells.feeZero == feeWanted, RowReason::FeeInvalid);
  check.FailIf(cells.text.empty(), RowReason::TextMissing);
  CheckRecordFields(check, cells, split);
  check.FailIf(faults.codeRefused, RowReason::CodeRefused);
  check.FailIf(faults.strayQuote, RowReason::StrayQuote);

  RowVerdict& verdict = check.Verdict();
  verdict.ruleNumber = ruleNumber;
  if (ruleNumber != 0 && verdict.note.column >= 0) verdict.ruleLine = ruleLine;
  return std::move(verdict);
}
