// The import table of the main window: reading the statement, the table's cells, case detection,
// default accounts, rules, the row check, and the handlers that fill and renew the table.
#include <algorithm>
#include <array>

#include "app/ImportDlg.h"
#include "host/PostedRows.h"
#include "import/ImportContext.h"
#include "import/ImportMessages.h"
#include "import/RowAmounts.h"
#include "import/StatementReader.h"
#include "import/TransactionCodes.h"
#include "text/Text.h"

namespace {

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
  // Compared exactly, unlike the other readers of the "Fallart" column (which fold A-Z): the
  // window has always taken only the very text detection writes as "inactive", so a cell that
  // reads "Ignorieren" or nothing at all keeps its row active.
  return importTable_.GetCheckbox(row, col::kActive) != 0 &&
         importTable_.GetItemText(row, col::kCase) != CaseText(CaseKind::Ignore);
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
    screen_.ShowMessage(import_text::kCannotOpenFile, MsgButtons::Ok);
  }
}

std::string CImportDlg::GetFieldByName(const std::string& name, int dataRow) const {
  return std::string(MakeImportContext().FieldByName(name, dataRow));
}

std::string CImportDlg::GetDateText(int dataRow) const {
  return std::string(MakeImportContext().DateText(dataRow));
}

std::string CImportDlg::GetGrossText(int dataRow) const {
  return MakeImportContext().Amounts(dataRow).grossText;
}

std::string CImportDlg::GetFeeText(int dataRow) const {
  return MakeImportContext().Amounts(dataRow).feeText;
}

std::string CImportDlg::GetBookingText(int dataRow) const {
  return MakeImportContext().BookingText(dataRow);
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
  return std::string(CaseText(MakeImportContext().DetectCase(row)));
}

std::string CImportDlg::DefaultDebitAccount(int row) const {
  return MakeImportContext().DefaultDebitAccount(importTable_, row);
}

std::string CImportDlg::DefaultCreditAccount(int row) const {
  return MakeImportContext().DefaultCreditAccount(importTable_, row);
}

std::string CImportDlg::DefaultFeeAccount(int row) const {
  return MakeImportContext().DefaultFeeAccount(row);
}

std::string CImportDlg::ApplyPurchaseRules(const std::string& bookingText) const {
  return MakeImportContext().Rules().ApplyPurchaseRules(bookingText);
}

std::string CImportDlg::ApplySalesRules(const std::string& bookingText) const {
  return MakeImportContext().Rules().ApplySalesRules(bookingText);
}

int CImportDlg::LookupRule(int row) const {
  return MakeImportContext().LookupRule(importTable_, row);
}

// ---- the row check and the row display ----

bool CImportDlg::CheckRow(int row) {
  return MakeImportContext().CheckRow(importTable_, row);
}

void CImportDlg::RefreshRowDisplay(int row) {
  RefreshRowDisplay(row, MakeImportContext());
}

bool CImportDlg::RefreshRowDisplay(int row, const ImportContext& context) {
  if (row < 0 || row >= importTable_.GetItemCount()) return false;
  bool counts = false;
  if (IsRowActive(row)) {
    int ruleNumber = 0;
    counts = context.CheckRow(importTable_, row, &ruleNumber);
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
  DeactivatePostedRow(row);
  Colour background = RowBackground(row);
  Colour text = RowTextColour(row);
  auto set = [&](int column, const std::string& value) {
    importTable_.SetItemText(row, column, value, text, background);
  };
  set(col::kActive, "");
  set(col::kText, context.BookingText(row));
  RowAmounts amounts = context.Amounts(row);
  CaseKind kind = context.DetectCase(row, amounts);
  set(col::kCase, std::string(CaseText(kind)));
  text = RowTextColour(row);  // the case may have made the row inactive
  // The rules read the text cell just written.
  const std::string bookingText = importTable_.GetItemText(row, col::kText);
  set(col::kDebit, context.DefaultDebitAccount(kind, bookingText));
  set(col::kCredit, context.DefaultCreditAccount(kind, bookingText));
  set(col::kFeeAccount, context.DefaultFeeAccount(kind, amounts));
  set(col::kDate, std::string(context.DateText(row)));
  set(col::kGross, amounts.grossText);
  set(col::kFee, amounts.feeText);
  return RefreshRowDisplay(row, context);
}

void CImportDlg::FillImportTable() {
  importTable_.DeleteAllItems();
  ImportContext context = MakeImportContext();
  int dataRows = static_cast<int>(statement_.size()) - 1;
  if (dataRows <= 0) {
    postedRows_.clear();
    importTable_.InsertItem(0, "", Colour::WindowText(), Colour::Window());
    ShowBalanceAfterImport(context);
    return;
  }
  const std::exception_ptr lookupFailure = LookUpPostedRows();
  {
    RedrawLock lock(importTable_);
    importTable_.Reserve(static_cast<std::size_t>(dataRows));
    std::vector<bool> checked(static_cast<std::size_t>(dataRows));
    for (int row = 0; row < dataRows; ++row) {
      checked[static_cast<std::size_t>(row)] = FillRow(row, context);
    }
    ShowBalanceAfterImport(context, &checked);
  }
  if (lookupFailure) std::rethrow_exception(lookupFailure);
  ReportPostedRows(static_cast<int>(
      std::count_if(postedRows_.begin(), postedRows_.end(), [](const auto& p) { return p; })));
}

// ---- rows the host has booked already ----

std::exception_ptr CImportDlg::LookUpPostedRows() {
  try {
    postedRows_ = FindPostedRows(*host_, TransactionCodes(statement_));
  } catch (const HostError&) {
    postedRows_.clear();
    return std::current_exception();
  }
  return nullptr;
}

bool CImportDlg::DeactivatePostedRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= postedRows_.size()) return false;
  const std::optional<PostedTransaction>& posted = postedRows_[static_cast<std::size_t>(row)];
  if (!posted) return false;
  importTable_.SetCheckbox(row, col::kActive, 0);
  const std::string toolTip = import_text::AlreadyPosted(*posted);
  importTable_.SetItemToolTipText(row, col::kActive, toolTip);
  importTable_.SetItemToolTipText(row, col::kText, toolTip);
  return true;
}

void CImportDlg::ReportPostedRows(int rowCount) {
  if (rowCount > 0)
    screen_.ShowMessage(import_text::PostedRowsDeactivated(rowCount), MsgButtons::Ok,
                        MsgIcon::Information);
}

// ---- handlers ----

void CImportDlg::OnChooseStatementFile() {
  OpenFileRequest request{kFileDialogTitle,
                          {{"Paypalimportdatei (*.csv)", "*.csv"}, {"Alle Dateien (*.*)", "*.*"}}};
  std::optional<std::string> path = screen_.ChooseFileToOpen(request);
  if (path) LoadStatement(*path);
}

void CImportDlg::LoadStatement(const std::string& path) {
  exitValues_.lastImportFile = path;
  fields_.SetStatementPathText(path);
  ReadStatementFile();
  FillImportTable();
}

void CImportDlg::OnRenewCases() {
  RenewRows(Renewal::Cases);
}

void CImportDlg::OnRenewAccounts() {
  RenewRows(Renewal::Accounts);
}

void CImportDlg::OnRenewRuleAccounts() {
  RenewRows(Renewal::RuleAccounts);
}

// Every row, active or not, with the case detected now. The boxes stay as they are, except that
// rows the host has booked by now are deactivated again, and the balance then follows.
void CImportDlg::RenewRows(Renewal renewal) {
  ImportContext context = MakeImportContext();
  const std::exception_ptr lookupFailure = LookUpPostedRows();
  int postedRows = 0;
  {
    RedrawLock lock(importTable_);
    for (int row = 0; row < importTable_.GetItemCount(); ++row) {
      if (DeactivatePostedRow(row)) ++postedRows;
      RenewRow(renewal, row, context);
    }
  }
  if (lookupFailure) std::rethrow_exception(lookupFailure);
  if (postedRows == 0) return;
  ShowBalanceAfterImport(context);
  ReportPostedRows(postedRows);
}

void CImportDlg::RenewRow(Renewal renewal, int row, const ImportContext& context) {
  RowAmounts amounts = context.Amounts(row);
  CaseKind kind = context.DetectCase(row, amounts);
  if (renewal == Renewal::Cases) {
    SetRowText(row, col::kCase, std::string(CaseText(kind)));
  } else {
    const std::string& text = importTable_.GetItemText(row, col::kText);
    SetRowText(row, col::kDebit, context.DefaultDebitAccount(kind, text));
    SetRowText(row, col::kCredit, context.DefaultCreditAccount(kind, text));
    if (renewal == Renewal::Accounts) {
      SetRowText(row, col::kFeeAccount, context.DefaultFeeAccount(kind, amounts));
    }
  }
  RefreshRowDisplay(row, context);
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
