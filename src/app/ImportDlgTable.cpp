// The import table of the main window: reading the statement, the table's cells, case detection,
// default accounts, rules, the row check, and the handlers that fill and renew the table.
#include <array>

#include "app/ImportDlg.h"
#include "import/ImportContext.h"
#include "import/RowAmounts.h"
#include "import/RowCheck.h"
#include "import/StatementLookup.h"
#include "import/StatementReader.h"
#include "import/SupplementRules.h"
#include "text/Text.h"

namespace {

constexpr const char* kCannotOpenFile = "Datei konnte nicht geöffnet werden.";
constexpr const char* kTextEditable = "Text editierbar";
constexpr const char* kFileDialogTitle = "CSV-Datei öffnen";

struct ColumnSetup {
  const char* title;
  Alignment alignment;
  int width;
};

constexpr std::array<ColumnSetup, col::kCount> kColumns = {{
    {"Ok?", Alignment::Left, 30},
    {"Aktiv", Alignment::Left, 55},
    {"Fallart", Alignment::Left, 95},
    {"Sollkonto", Alignment::Right, 55},
    {"Habenkonto", Alignment::Right, 70},
    {"Gebührenkto", Alignment::Right, 80},
    {"Datum", Alignment::Left, 70},
    {"Brutto", Alignment::Right, 70},
    {"Gebühren", Alignment::Right, 60},
    {"Buchungstext (kann editiert werden)", Alignment::Left, 695},
}};

std::string OkMark(int ruleNumber) {
  std::string mark = ">";
  if (ruleNumber != 0) mark += TwoDigits(ruleNumber);
  return mark;
}

}  // namespace

void CImportDlg::InsertImportTableColumns() {
  for (const ColumnSetup& column : kColumns) {
    importTable_.InsertColumn(column.title, column.alignment, column.width);
  }
  importTable_.SetHeaderCheckbox(col::kActive, 0);
}

bool CImportDlg::IsRowActive(int row) const {
  if (row < 0 || row >= importTable_.GetItemCount()) return false;
  return importTable_.GetCheckbox(row, col::kActive) != 0 &&
         importTable_.GetItemText(row, col::kCase) != casekind::kIgnore;
}

Colour CImportDlg::RowTextColour(int row) const {
  bool outside = row < 0 || row >= importTable_.GetItemCount();
  return outside || IsRowActive(row) ? Colour::WindowText() : kInactiveText;
}

Colour CImportDlg::RowBackground(int row) const {
  return row % 2 == 0 ? Colour::Window() : kOddRowBackground;
}

void CImportDlg::SetRowText(int row, int column, const std::string& text) {
  importTable_.SetItemText(row, column, text, RowTextColour(row), RowBackground(row));
}

// ---- the statement ----

void CImportDlg::ReadStatementFile() {
  StatementReadResult result = ReadStatementTable(exitValues_.lastImportFile, statement_);
  if (result == StatementReadResult::CannotOpen) {
    screen_.ShowMessage(kCannotOpenFile, MsgButtons::Ok);
  }
}

std::string CImportDlg::GetFieldByName(const std::string& name, int dataRow) const {
  return StatementField(statement_, FindStatementColumn(statement_, name), dataRow);
}

std::string CImportDlg::GetDateText(int dataRow) const {
  return GetFieldByName(
      settings_.ReadUserSetting(settings::kDateColumn, settings::kDefaultDateColumn), dataRow);
}

std::string CImportDlg::GetGrossText(int dataRow) const {
  return NormalisedAmountText(GetFieldByName(
      settings_.ReadUserSetting(settings::kGrossColumn, settings::kDefaultGrossColumn), dataRow));
}

std::string CImportDlg::GetFeeText(int dataRow) const {
  return NormalisedAmountText(GetFieldByName(
      settings_.ReadUserSetting(settings::kFeeColumn, settings::kDefaultFeeColumn), dataRow));
}

std::string CImportDlg::GetBookingText(int dataRow) const {
  std::string columns = settings_.ReadUserSetting(settings::kBookingTextColumns,
                                                  settings::kDefaultBookingTextColumns);
  std::string text;
  for (const std::string& name : SplitFields(columns, '|')) {
    text += GetFieldByName(name, dataRow);
    text += ' ';
  }
  return text;
}

// ---- case, accounts and rules ----

ImportContext CImportDlg::MakeImportContext() const {
  AccountFieldTexts accounts{fields_.AccountFieldText(AccountField::Paypal),
                             fields_.AccountFieldText(AccountField::Transit),
                             fields_.AccountFieldText(AccountField::Fee)};
  return ImportContext(statement_, settings_.ReadUserSettings(), rules_.LoadRules(),
                       std::move(accounts));
}

std::string CImportDlg::DetectCase(int row) const {
  return MakeImportContext().DetectCase(row);
}

std::string CImportDlg::DefaultDebitAccount(int row) const {
  ImportContext context = MakeImportContext();
  return context.DefaultDebitAccount(context.DetectCase(row),
                                     importTable_.GetItemText(row, col::kText));
}

std::string CImportDlg::DefaultCreditAccount(int row) const {
  ImportContext context = MakeImportContext();
  return context.DefaultCreditAccount(context.DetectCase(row),
                                      importTable_.GetItemText(row, col::kText));
}

std::string CImportDlg::DefaultFeeAccount(int row) const {
  ImportContext context = MakeImportContext();
  RowAmounts amounts = context.Amounts(row);
  return context.DefaultFeeAccount(context.DetectCase(row, amounts), amounts);
}

std::string CImportDlg::ApplyPurchaseRules(const std::string& bookingText) const {
  return SupplementRules(rules_.LoadRules()).ApplyPurchaseRules(bookingText);
}

std::string CImportDlg::ApplySalesRules(const std::string& bookingText) const {
  return SupplementRules(rules_.LoadRules()).ApplySalesRules(bookingText);
}

int CImportDlg::LookupRule(int row) const {
  return SupplementRules(rules_.LoadRules())
      .LookupRule(importTable_.GetItemText(row, col::kCase),
                  importTable_.GetItemText(row, col::kText));
}

int CImportDlg::LookupRule(int row, const ImportContext& context) const {
  return context.Rules().LookupRule(importTable_.GetItemText(row, col::kCase),
                                    importTable_.GetItemText(row, col::kText));
}

// ---- the row check and the row display ----

bool CImportDlg::CheckRow(int row) {
  return CheckRow(row, MakeImportContext());
}

bool CImportDlg::CheckRow(int row, const ImportContext& context) {
  int ruleNumber = 0;
  return CheckRow(row, context, ruleNumber);
}

bool CImportDlg::CheckRow(int row, const ImportContext& context, int& ruleNumber) {
  const char* caseKind = context.DetectCase(row);
  ruleNumber = LookupRule(row, context);
  return CheckImportRow(importTable_, row, caseKind, ruleNumber,
                        context.Rules().RuleLine(ruleNumber));
}

void CImportDlg::RefreshRowDisplay(int row) {
  RefreshRowDisplay(row, MakeImportContext());
}

bool CImportDlg::RefreshRowDisplay(int row, const ImportContext& context) {
  if (row < 0 || row >= importTable_.GetItemCount()) return false;
  bool counts = false;
  if (IsRowActive(row)) {
    // The check leaves the case and text cells alone, so its rule number is the lookup's now.
    int ruleNumber = 0;
    counts = CheckRow(row, context, ruleNumber);
    if (counts) {
      importTable_.SetItemText(row, col::kOk, OkMark(ruleNumber), kMarkText, kOkBackground);
    } else {
      importTable_.SetItemText(row, col::kOk, "?", kMarkText, kErrorBackground);
    }
    importTable_.SetEditable(row, col::kText, true);
    importTable_.SetItemToolTipText(row, col::kText, kTextEditable);
  } else {
    SetRowText(row, col::kOk, "");
    importTable_.SetEditable(row, col::kText, false);
  }
  Colour text = RowTextColour(row), background = RowBackground(row);
  importTable_.SetItemText(row, col::kActive, "", text, background);
  for (int column = col::kCase; column <= col::kText; ++column) {
    importTable_.SetItemText(row, column, importTable_.GetItemText(row, column), text, background);
  }
  return counts;
}

std::vector<bool> CImportDlg::RefreshAllRows(const ImportContext& context) {
  RedrawLock lock(importTable_);
  std::vector<bool> checked(static_cast<std::size_t>(importTable_.GetItemCount()));
  for (int row = 0; row < importTable_.GetItemCount(); ++row) {
    checked[static_cast<std::size_t>(row)] = RefreshRowDisplay(row, context);
  }
  return checked;
}

// ---- filling ----

// One data row, in the order the texts depend on each other: the booking text and the case
// before the accounts, which read them.
bool CImportDlg::FillRow(int row, const ImportContext& context) {
  importTable_.InsertItem(row, "", RowTextColour(row), RowBackground(row));
  importTable_.SetCheckbox(row, col::kActive, 1);
  Colour background = RowBackground(row);
  Colour text = RowTextColour(row);
  auto set = [&](int column, const std::string& value) {
    importTable_.SetItemText(row, column, value, text, background);
  };
  set(col::kActive, "");
  set(col::kText, context.BookingText(row));
  RowAmounts amounts = context.Amounts(row);
  const char* caseKind = context.DetectCase(row, amounts);
  set(col::kCase, caseKind);
  text = RowTextColour(row);  // the case may have made the row inactive
  // The rules read the text cell just written.
  const std::string& bookingText = importTable_.GetItemText(row, col::kText);
  set(col::kDebit, context.DefaultDebitAccount(caseKind, bookingText));
  set(col::kCredit, context.DefaultCreditAccount(caseKind, bookingText));
  set(col::kFeeAccount, context.DefaultFeeAccount(caseKind, amounts));
  set(col::kDate, context.DateText(row));
  set(col::kGross, amounts.grossText);
  set(col::kFee, amounts.feeText);
  return RefreshRowDisplay(row, context);
}

void CImportDlg::FillImportTable() {
  importTable_.DeleteAllItems();
  ImportContext context = MakeImportContext();
  int dataRows = static_cast<int>(statement_.size()) - 1;
  if (dataRows <= 0) {
    importTable_.InsertItem(0, "", Colour::WindowText(), Colour::Window());
    ShowBalanceAfterImport(context);
    return;
  }
  {
    RedrawLock lock(importTable_);
    importTable_.Reserve(static_cast<std::size_t>(dataRows));
    std::vector<bool> checked(static_cast<std::size_t>(dataRows));
    for (int row = 0; row < dataRows; ++row) {
      checked[static_cast<std::size_t>(row)] = FillRow(row, context);
    }
    ShowBalanceAfterImport(context, &checked);
  }
}

// ---- handlers ----

void CImportDlg::OnChooseStatementFile() {
  OpenFileRequest request{kFileDialogTitle,
                          {{"Paypalimportdatei (*.csv)", "*.csv"}, {"Alle Dateien (*.*)", "*.*"}}};
  std::optional<std::string> path = screen_.ChooseFileToOpen(request);
  if (!path) return;
  exitValues_.lastImportFile = *path;
  fields_.SetStatementPathText(*path);
  ReadStatementFile();
  FillImportTable();
}

void CImportDlg::OnRenewCases() {
  ImportContext context = MakeImportContext();
  RedrawLock lock(importTable_);
  for (int row = 0; row < importTable_.GetItemCount(); ++row) {
    SetRowText(row, col::kCase, context.DetectCase(row));
    RefreshRowDisplay(row, context);
  }
}

void CImportDlg::OnRenewAccounts() {
  ImportContext context = MakeImportContext();
  RedrawLock lock(importTable_);
  for (int row = 0; row < importTable_.GetItemCount(); ++row) {
    RowAmounts amounts = context.Amounts(row);
    const char* caseKind = context.DetectCase(row, amounts);
    const std::string& text = importTable_.GetItemText(row, col::kText);
    SetRowText(row, col::kDebit, context.DefaultDebitAccount(caseKind, text));
    SetRowText(row, col::kCredit, context.DefaultCreditAccount(caseKind, text));
    SetRowText(row, col::kFeeAccount, context.DefaultFeeAccount(caseKind, amounts));
    RefreshRowDisplay(row, context);
  }
}

void CImportDlg::OnRenewRuleAccounts() {
  ImportContext context = MakeImportContext();
  RedrawLock lock(importTable_);
  for (int row = 0; row < importTable_.GetItemCount(); ++row) {
    const char* caseKind = context.DetectCase(row, context.Amounts(row));
    const std::string& text = importTable_.GetItemText(row, col::kText);
    SetRowText(row, col::kDebit, context.DefaultDebitAccount(caseKind, text));
    SetRowText(row, col::kCredit, context.DefaultCreditAccount(caseKind, text));
    RefreshRowDisplay(row, context);
  }
}

void CImportDlg::OnHeaderClick(int column) {
  if (column != col::kActive) return;
  ImportContext context = MakeImportContext();
  std::vector<bool> checked = RefreshAllRows(context);
  ShowBalanceAfterImport(context, &checked);
}

void CImportDlg::OnClick(int row, int column) {
  if (column != col::kActive || row < 0 || row >= importTable_.GetItemCount()) return;
  ImportContext context = MakeImportContext();
  {
    RedrawLock lock(importTable_);
    RefreshRowDisplay(row, context);
  }
  ShowBalanceAfterImport(context);
}
