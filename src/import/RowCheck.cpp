#include "import/RowCheck.h"

#include <string>

#include "import/ImportColumns.h"
#include "kit/CellTable.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

struct AccountNoteTexts {
  std::string valid;
  std::string invalid;
  std::string validTip;
  std::string invalidTip;
};

// Texts as strings once, so that checking many rows copies them into the cells without
// building a temporary each time.
const AccountNoteTexts kDebitNote = {"Sollkonto editierbar", "Sollkonto ungültig, editierbar",
                                     "Sollkonto kann editiert werden.",
                                     "Sollkonto ist laut Regel ungültig und muss editiert werden."};
const AccountNoteTexts kCreditNote = {
    "Habenkonto editierbar", "Habenkonto ungültig, editierbar", "Habenkonto kann editiert werden.",
    "Habenkonto ist laut Regel ungültig und muss editiert werden."};
const std::string kDebitInvalid = "Sollkonto ungültig";
const std::string kCreditInvalid = "Habenkonto ungültig";
const std::string kFeeAccountInvalid = "Gebührenkonto ungültig";
const std::string kGrossInvalid = "Brutto ungültig";
const std::string kFeeInvalid = "Gebühr ungültig";
const std::string kTextMissing = "Buchungstext fehlt";
const std::string kNoToolTip;

class RowChecker {
 public:
  RowChecker(CellTable& table, int row) : table_(table), row_(row) {}

  std::string Text(int column) const { return table_.GetItemText(row_, column); }
  bool AccountSet(int column) const { return IsAccountSet(Text(column)); }
  bool AmountZero(int column) const { return IsZeroAmount(AmountToDouble(Text(column))); }

  // A failing step: its message replaces the tool tip written before.
  void Fail(const std::string& message) {
    table_.SetItemToolTipText(row_, col::kOk, message);
    passed_ = false;
  }
  void FailIf(bool failing, const std::string& message) {
    if (failing) Fail(message);
  }

  // The note on the account the user is expected to complete.
  void AccountNote(int column, const AccountNoteTexts& texts, int ruleNumber,
                   std::string_view ruleLine) {
    bool set = AccountSet(column);
    const std::string& base = set ? texts.valid : texts.invalid;
    table_.SetItemToolTipText(row_, column, set ? texts.validTip : texts.invalidTip);
    if (!set) passed_ = false;
    std::string note;
    note.reserve(base.size() + (ruleNumber != 0 ? 24 + ruleLine.size() : 0));
    note += base;
    if (ruleNumber != 0) {
      note += " (Regel: ";
      note += std::to_string(ruleNumber);
      note += '=';
      note += ruleLine;
      note += ')';
    }
    table_.SetItemToolTipText(row_, col::kOk, note);
    table_.SetEditable(row_, column, true);
  }

  bool Passed() const { return passed_; }
  void ClearOkToolTip() { table_.SetItemToolTipText(row_, col::kOk, kNoToolTip); }

 private:
  CellTable& table_;
  int row_;
  bool passed_ = true;
};

}  // namespace

bool IsAccountSet(std::string_view text) {
  return ReadDecimalInt(text) != 0;
}

bool CheckImportRow(CellTable& table, int row, CaseKind kind, int ruleNumber,
                    std::string_view ruleLine) {
  bool transfer = kind == CaseKind::TransferIn || kind == CaseKind::TransferOut;
  if (!transfer && kind != CaseKind::Purchase && kind != CaseKind::Sale) return true;
  RowChecker check(table, row);

  if (kind == CaseKind::Purchase) {
    check.AccountNote(col::kDebit, kDebitNote, ruleNumber, ruleLine);
  } else {
    check.FailIf(!check.AccountSet(col::kDebit), kDebitInvalid);
  }
  if (kind == CaseKind::Sale) {
    check.AccountNote(col::kCredit, kCreditNote, ruleNumber, ruleLine);
  } else {
    check.FailIf(!check.AccountSet(col::kCredit), kCreditInvalid);
  }
  bool feeAccountWanted = kind == CaseKind::Sale;
  check.FailIf(check.AccountSet(col::kFeeAccount) != feeAccountWanted, kFeeAccountInvalid);
  check.FailIf(check.AmountZero(col::kGross), kGrossInvalid);
  bool feeWanted = kind == CaseKind::Sale;
  check.FailIf(check.AmountZero(col::kFee) == feeWanted, kFeeInvalid);
  bool textPresent = !check.Text(col::kText).empty();
  check.FailIf(!textPresent, kTextMissing);
  if (transfer && textPresent && check.Passed()) check.ClearOkToolTip();
  return check.Passed();
}
