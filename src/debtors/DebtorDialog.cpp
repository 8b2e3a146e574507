/*
 * Turns a statement's sales into debtor accounts: OnInitDialog proposes one table row per sale,
 * and button 1 checks the rows and sends the active ones to the host. The table carries the input
 * between these steps: validation writes its tidied texts back into the cells and
 * CreateDebtorAccount reads them from there, so ValidateDebtors has to pass first. result_ stays
 * Open until the accounts have been tried or the user cancels.
 */
#include "debtors/DebtorDialog.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "contract/DebtorFields.h"

#include "debtors/DebtorColumns.h"
#include "debtors/DebtorMessages.h"
#include "debtors/DebtorTextChecks.h"
#include "host/Host.h"
#include "host/ReportHostError.h"
#include "kit/RowColours.h"
#include "kit/Screen.h"
#include "text/Text.h"

namespace {

// CreateDebtor answers with an account number or an error number in the same value; 10000 still
// counts as an error.
constexpr std::int32_t kFirstAccountNumber = 10001;

// The host takes these numbers in 16 bits; a value the checks let through always fits.
std::int16_t Low16Bits(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

bool IsPostcodeText(std::string& text) {
  // IsDigitText has to run first, since it trims the text that DigitTextValue reads. An empty cell
  // passes as 0; 2147483648 no longer fits in 32 bits and fails.
  return IsDigitText(text) && DigitTextValue(text).has_value();
}

// The call's fields 1 to 18 are the table's columns 1 to 18 ("Bezeichnung*" to "IBAN/SWIFT"):
// each takes its cell's text, the postcode read as a number.
constexpr int kLastTextColumn = 18;

template <typename T, typename CellText>
void CopyCell(contract::Field<T> field, int column, const CellText& text) {
  // Positions outside 1 to 18 are left to the caller, even where T is a type handled below.
  if (column < debtor_col::kDesignation || column > kLastTextColumn) return;
  if constexpr (std::is_same_v<T, std::string>) {
    field.value = text(column);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    field.value = ReadDecimalInt(text(column));
  }
}

bool IsDaysText(std::string& text) {
  return IsDigitText(text) && IsInt16DigitText(text);
}

// The text is completed before it is measured: "5" becomes "5,00", worth 500 hundredths. "400"
// would give 40000, above 32767, "5,125" has a third decimal and "-5" a sign, so these are
// refused.
bool IsDiscountText(std::string& text) {
  return NormaliseDecimalText(text) && IsHundredthsText(text);
}

}  // namespace

DebtorDialog::DebtorDialog(const DebtorData& data, const StatementTable& statement,
                           Host& hostDocument, Host& hostBooks, Screen& screen)
    : data_(data),
      statement_(statement),
      hostDocument_(hostDocument),
      hostBooks_(hostBooks),
      screen_(screen) {}

bool DebtorDialog::OnInitDialog() {
  for (const debtor_col::Column& column : debtor_col::kColumns) {
    table_.InsertColumn(std::string(column.title), column.alignment, column.width);
  }
  if (data_.salesRows.empty()) {
    table_.InsertItem(0, "", Colour::WindowText(), Colour::Window());
    return true;
  }
  RedrawLock lock(table_);
  table_.Reserve(data_.salesRows.size());
  for (std::int32_t dataRow : data_.salesRows) FillDebtorRow(dataRow);
  return true;
}

void DebtorDialog::FillDebtorRow(int dataRow) {
  const int row = table_.GetItemCount();
  const Colour background = row_colour::Background(row);
  table_.InsertItem(row, "", Colour::WindowText(), background);
  // The box must be set before RowTextColour reads it for the new row.
  table_.SetCheckbox(row, debtor_col::kActive, 1);
  table_.SetCheckbox(row, debtor_col::kDirectDebit, 0);
  const Colour text = RowTextColour(row);
  for (int column = 1; column < debtor_col::kCount; ++column) {
    if (column == debtor_col::kDirectDebit) {
      // Any number but 0 ticks the box. The cell itself gets an empty text, and the continue keeps
      // it from being made editable.
      if (ReadDecimalInt(DebtorFieldValue("Einzug", dataRow)) != 0) {
        table_.SetCheckbox(row, column, 1);
      }
      table_.SetItemText(row, column, "", text, background);
      continue;
    }
    table_.SetItemText(row, column, DebtorFieldValue(debtor_col::Title(column), dataRow), text,
                       background);
    table_.SetEditable(row, column, true);
  }
}

std::string DebtorDialog::DebtorFieldValue(std::string_view fieldName, int dataRow) const {
  // The leading :: picks the free function; without it the name would find this member, which
  // takes other arguments.
  return ::DebtorFieldValue(data_, statement_, fieldName, dataRow);
}

int DebtorDialog::OnDebtorListClick(int item, int column) {
  // The text colour depends on the "Aktiv" box alone, so a click in another column needs no
  // recolouring.
  if (item < 0 || item >= table_.GetItemCount() || column != debtor_col::kActive) return 0;
  RedrawLock lock(table_);
  RecolourDebtorRow(item);
  return 0;
}

void DebtorDialog::RecolourDebtorRow(int row) {
  const Colour text = RowTextColour(row);
  const Colour background = row_colour::Background(row);
  for (int column = 0; column < debtor_col::kCount; ++column) {
    // SetItemText takes text and colours together, so the present text is read and written back.
    const std::string current = table_.GetItemText(row, column);
    table_.SetItemText(row, column, current, text, background);
  }
}

Colour DebtorDialog::RowTextColour(int row) const {
  return table_.GetCheckbox(row, debtor_col::kActive) == 0 ? row_colour::kInactiveText
                                                           : Colour::WindowText();
}

// A row without an "Aktiv" box (the empty row of a statement without sales) is not skipped.
bool DebtorDialog::IsRowSkipped(int row) const {
  return table_.GetCheckbox(row, debtor_col::kActive) == 0;
}

void DebtorDialog::OnCreateAccounts() {
  WaitCursor wait(screen_);
  // Every active row is checked before the first account is created, so a refused cell stops the
  // run while the host is still untouched by it.
  if (!ValidateDebtors()) return;
  int attempts = 0, failures = 0;
  for (int row = 0; row < table_.GetItemCount(); ++row) {
    if (IsRowSkipped(row)) continue;
    ++attempts;
    // A failed account is counted and the loop goes on; the result becomes Ok in that case too.
    if (!CreateDebtorAccount(row)) ++failures;
  }
  screen_.ShowMessage(debtor_text::Summary(attempts, failures), MsgButtons::Ok);
  result_ = Result::Ok;
}

bool DebtorDialog::ValidateDebtors() {
  for (int row = 0; row < table_.GetItemCount(); ++row) {
    if (IsRowSkipped(row)) continue;
    if (!ValidateRow(row)) return false;
  }
  return true;
}

// The host takes the postcode as a number and the three terms as 16-bit numbers, the discount in
// hundredths after its comma is dropped: a text that would arrive as another number is refused
// here, so that the user corrects it or moves it into a text field.
bool DebtorDialog::ValidateRow(int row) {
  if (table_.GetItemText(row, debtor_col::kDesignation).empty()) {
    Refuse(debtor_text::DesignationMissing(row));
    return false;
  }
  // The chain stops at the first bad cell, so the user gets one message per attempt.
  return CheckNumberCell(row, debtor_col::kPostcode, IsPostcodeText) &&
         CheckNumberCell(row, debtor_col::kTermDays, IsDaysText) &&
         CheckNumberCell(row, debtor_col::kDiscountDays, IsDaysText) &&
         CheckNumberCell(row, debtor_col::kDiscount, IsDiscountText);
}

bool DebtorDialog::CheckNumberCell(int row, int column, bool (*check)(std::string&)) {
  std::string text = table_.GetItemText(row, column);
  if (!check(text)) {
    Refuse(debtor_text::InvalidValue(row, debtor_col::Title(column)));
    return false;
  }
  // CreateDebtorAccount reads the cell again, so the tidied text must go back: a discount left as
  // "5" would be sent as 5 hundredths instead of 500.
  table_.SetItemText(row, column, text, RowTextColour(row), row_colour::Background(row));
  return true;
}

void DebtorDialog::Refuse(const std::string& message) {
  screen_.Beep();
  screen_.ShowMessage(message, MsgButtons::Ok);
}

bool DebtorDialog::CreateDebtorAccount(int row) {
  auto text = [&](int column) { return table_.GetItemText(row, column); };
  DebtorArgs args;
  args.arg1 = 1;
  // The comma fold visits the fields from left to right, so column keeps step with their order in
  // the contract.
  contract::WithDebtorFields(args, [&](auto... fields) {
    int column = 0;
    (CopyCell(fields, column++, text), ...);
  });
  args.termDays = Low16Bits(ReadDecimalInt(text(debtor_col::kTermDays)));
  args.discountDays = Low16Bits(ReadDecimalInt(text(debtor_col::kDiscountDays)));
  std::string hundredths = text(debtor_col::kDiscount);
  // With exactly two decimals ensured by the check, "12,50" becomes "1250", its value in
  // hundredths.
  std::erase(hundredths, ',');
  args.discountHundredths = Low16Bits(ReadDecimalInt(hundredths));
  args.notes = text(debtor_col::kNotes);
  args.directDebit = table_.GetCheckbox(row, debtor_col::kDirectDebit) == 1 ? 1 : 0;

  const std::int32_t result = hostBooks_.CreateDebtor(args);
  if (result >= kFirstAccountNumber) return true;
  // GetErrorText takes 16 bits; the -1 of an unattached host stays -1 here.
  const std::int16_t number = Low16Bits(result);
  const std::string hostText = hostDocument_.GetErrorText(number);
  screen_.ShowMessage(debtor_text::CreationFailed(row, number, hostText), MsgButtons::Ok);
  return false;
}

void DebtorDialog::RunCommand(int controlId) {
  switch (controlId) {
    case kCreateButton:
      // An exception skips the assignment at the end of OnCreateAccounts, so result_ is still Open
      // afterwards.
      RunReportingHostError(screen_, [this] { OnCreateAccounts(); });
      break;
    case kCancelButton:
      result_ = Result::Cancel;
      break;
    default:
      break;
  }
}
