#include "import/RowCheck.h"

#include <optional>
#include <string>

#include "import/BookingCase.h"
#include "import/ImportColumns.h"
#include "import/RecordFields.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// An amount entry as the check needs it. Every text that WrittenAmountCents reads (statements
// write their amounts so) is one that the record lines take as it stands or made plain, and two
// of them add up to a sale total below ten digits' reach: only other texts are asked about. The
// table writes amounts in the German form, beyond four group dots as AmountText writes them; an
// entry holding anything else is no amount and counts as zero, never as some other number.
struct AmountCell {
  explicit AmountCell(const AmountEntry& entry) : cents(entry.cents) {
    if (!entry.text) {
      written = cents != 0;
      zero = !written;
      return;
    }
    text = *entry.text;
    const std::optional<std::int64_t> read = WrittenAmountCents(text);
    written = read.has_value();
    if (written) cents = *read;
    valid = written || text.empty() || IsAmountInForm(text, NumberForm::German) ||
            AmountText(AmountToDouble(text)) == text;
    zero = written ? cents == 0 : !valid || IsZeroAmount(AmountToDouble(text));
  }

  // The text the row shows; made for an amount held in cents, which few steps need.
  std::string Text() const {
    if (!text.empty() || !written) return std::string(text);
    return AmountText(static_cast<double>(cents) / 100.0);
  }

  std::int64_t cents = 0;
  std::string_view text;
  bool written = false;
  bool valid = true;
  bool zero = false;
};

// The entries the check reads, each judged once.
struct RowCells {
  explicit RowCells(const RowEntries& entries)
      : debit(ReadAccountText(entries.debit)),
        credit(ReadAccountText(entries.credit)),
        feeAccount(ReadAccountText(entries.feeAccount)),
        date(entries.date),
        text(entries.text),
        gross(entries.gross),
        fee(entries.fee) {}

  AccountText debit, credit, feeAccount;
  std::string_view date, text;
  AmountCell gross, fee;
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
// text (field 5), the accounts (fields 7 and 8; a split record's credit and fee accounts in its
// split lines) and the amounts (field 6) as the record builder writes them. Only amounts not zero
// are read: a zero amount has failed before.
void CheckRecordFields(RowChecker& check, const RowCells& cells, RecordShape shape,
                       RowFileFaults faults) {
  const bool split = shape == RecordShape::SplitWithFee;
  check.FailIf(!cells.gross.valid || faults.grossInvalid, RowReason::GrossInvalid);
  check.FailIf(!cells.fee.valid || faults.feeInvalid, RowReason::FeeInvalid);
  check.FailIf(!IsRecordDate(cells.date), RowReason::DateInvalid);
  check.FailIf(!FitsRecordField(cells.text), RowReason::TextTooLong);
  check.FailIfNotRecordAccount(cells.debit, RowReason::DebitNotNumber);
  check.FailIfNotRecordAccount(cells.credit, RowReason::CreditNotNumber);
  if (split) check.FailIfNotRecordAccount(cells.feeAccount, RowReason::FeeAccountNotNumber);
  const AmountCell &gross = cells.gross, &fee = cells.fee;
  if (split && !gross.zero && !fee.zero && !(gross.written && fee.written)) {
    check.FailIf(!IsSaleHeadRecordAmount(gross.Text(), fee.Text()), RowReason::SaleTotalTooLarge);
  }
  // A split record's revenue line carries the gross as it stands, a one-line record's line
  // without its signs and full stops.
  if (!gross.zero && !gross.written) {
    const std::string text = gross.Text();
    check.FailIf(!(split ? IsRecordAmount(text) : IsPlainRecordAmount(text)),
                 RowReason::GrossTooLarge);
  }
  if (split && !fee.zero && !fee.written) {
    check.FailIf(!IsRecordAmount(fee.Text()), RowReason::FeeTooLarge);
  }
}

}  // namespace

bool IsAccountSet(std::string_view text) {
  return ReadDecimalInt(text) != 0;
}

RowVerdict CheckImportRow(const RowEntries& entries, CaseKind kind,
                          const RowAmounts& statementAmounts, RowFileFaults faults, int ruleNumber,
                          std::string_view ruleLine) {
  const BookingCase* booking = FindBookingCase(kind);
  RowChecker check;
  if (!booking) {
    if (!faults.strayQuote && !faults.grossInvalid && !faults.feeInvalid) return {};
    check.FailIf(faults.grossInvalid, RowReason::GrossInvalid);
    check.FailIf(faults.feeInvalid, RowReason::FeeInvalid);
    check.FailIf(faults.strayQuote, RowReason::StrayQuote);
    return std::move(check.Verdict());
  }

  // An account that comes from the rules gets the note: the one against PayPal's.
  const int ruledColumn = booking->rules == RuleGroup::None ? -1
                          : statementAmounts.grossNegative  ? col::kDebit
                                                            : col::kCredit;
  const RowCells cells(entries);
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
  // A fee account and a fee exactly for records that split off the fee.
  const RecordShape shape = RowRecordShape(*booking, statementAmounts.feeNonZero);
  const bool split = shape == RecordShape::SplitWithFee;
  check.FailIf(cells.feeAccount.set != split, RowReason::FeeAccountInvalid);
  check.FailIf(cells.gross.zero, RowReason::GrossInvalid);
  check.FailIf(cells.fee.zero == split, RowReason::FeeInvalid);
  check.FailIf(cells.text.empty(), RowReason::TextMissing);
  CheckRecordFields(check, cells, shape, faults);
  check.FailIf(faults.codeRefused, RowReason::CodeRefused);
  check.FailIf(faults.strayQuote, RowReason::StrayQuote);

  RowVerdict& verdict = check.Verdict();
  verdict.ruleNumber = ruleNumber;
  if (ruleNumber != 0 && verdict.note.column >= 0) verdict.ruleLine = ruleLine;
  return std::move(verdict);
}
