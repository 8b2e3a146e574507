// The window's import-table commands: reading the statement, the row operations, and the
// handlers that fill and renew the table, each a call into the session and the display of what
// it returned.
#include "app/ImportDlg.h"

#include "app/LayoutOffer.h"
#include "app/SessionView.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"

namespace {

constexpr const char* kFileDialogTitle = "CSV-Datei öffnen";

}  // namespace

// ---- the statement ----

void CImportDlg::ReadStatementFile(Progress* progress) {
  const StatementReadResult result =
      session_.LoadStatement(session_.SavedValues().lastImportFile, progress);
  ShowStatementRead(result == StatementReadResult::CannotOpen);
}

void CImportDlg::ShowStatementRead(bool cannotOpen) {
  if (cannotOpen) screen_.ShowMessage(import_text::kCannotOpenFile, MsgButtons::Ok);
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

std::string CImportDlg::DetectCase(int row) const {
  return std::string(CaseText(MakeImportContext().DetectCase(row)));
}

std::string CImportDlg::DefaultDebitAccount(int row) const {
  return MakeImportContext().DefaultDebitAccount(ImportTable(), row);
}

std::string CImportDlg::DefaultCreditAccount(int row) const {
  return MakeImportContext().DefaultCreditAccount(ImportTable(), row);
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
  return MakeImportContext().LookupRule(ImportTable(), row);
}

bool CImportDlg::CheckRow(int row) {
  return session_.CheckRow(row, MakeImportContext()).passed;
}

void CImportDlg::RefreshRowDisplay(int row) {
  session_.RefreshRow(row, MakeImportContext());
}

// ---- filling and renewing ----

void CImportDlg::FillImportTable() {
  ShowFillOutcome(screen_, fields_, session_.Fill());
}

void CImportDlg::RenewRows(ImportSession::Renewal renewal) {
  ShowRowsOutcome(screen_, fields_, session_.Renew(renewal));
}

void CImportDlg::OnRenewCases() {
  RenewRows(ImportSession::Renewal::Cases);
}

void CImportDlg::OnRenewAccounts() {
  RenewRows(ImportSession::Renewal::Accounts);
}

void CImportDlg::OnRenewRuleAccounts() {
  RenewRows(ImportSession::Renewal::RuleAccounts);
}

// ---- handlers ----

void CImportDlg::OnChooseStatementFile() {
  OpenFileRequest request{kFileDialogTitle,
                          {{"Paypalimportdatei (*.csv)", "*.csv"}, {"Alle Dateien (*.*)", "*.*"}}};
  std::optional<std::string> path = screen_.ChooseFileToOpen(request);
  if (path) LoadStatement(*path);
}

void CImportDlg::LoadStatement(const std::string& path) {
  const std::unique_ptr<Progress> progress = StartLoadProgress();
  ProgressPart reading(*progress, 0, ImportSession::kReadingShare);
  const bool cannotOpen = session_.LoadStatement(path, &reading) == StatementReadResult::CannotOpen;
  ShowLoadedStatement(path, cannotOpen, *progress);
}

// A file named at start cannot have gone stale as a remembered one can: when it is not there,
// that is reported too.
void CImportDlg::LoadStartStatement() {
  const std::unique_ptr<Progress> progress = StartLoadProgress();
  ProgressPart reading(*progress, 0, ImportSession::kReadingShare);
  const StatementReadResult result = session_.LoadStatement(startStatement_, &reading);
  ShowLoadedStatement(startStatement_, result != StatementReadResult::Read, *progress);
}

void CImportDlg::LoadRememberedStatement() {
  const std::unique_ptr<Progress> progress = StartLoadProgress();
  ProgressPart reading(*progress, 0, ImportSession::kReadingShare);
  ReadStatementFile(&reading);
  OfferLayoutPreset(session_, screen_);
  // Cancelled, the table is empty and the remembered path stays shown, as it was.
  ProgressPart filling(*progress, ImportSession::kReadingShare, ProgressPart::kWhole);
  const ImportSession::RowsOutcome outcome = session_.Fill(&filling);
  ShowFillOutcome(screen_, fields_, outcome);
  if (!outcome.cancelled) ReportPatternColumnsMissing(session_, screen_);
}

std::unique_ptr<Progress> CImportDlg::StartLoadProgress() {
  std::unique_ptr<Progress> progress = screen_.StartProgress(import_text::kLoadingStatement);
  progress->Advance(0, 1);
  return progress;
}

void CImportDlg::ShowLoadedStatement(const std::string& path, bool cannotOpen, Progress& progress) {
  const std::string previousPath = fields_.StatementPathText();
  fields_.SetStatementPathText(path);
  ShowStatementRead(cannotOpen);
  if (!cannotOpen) OfferLayoutPreset(session_, screen_);
  ProgressPart filling(progress, ImportSession::kReadingShare, ProgressPart::kWhole);
  const ImportSession::RowsOutcome outcome = session_.Fill(&filling);
  // A cancelled load keeps the path of the statement before it.
  if (outcome.cancelled) fields_.SetStatementPathText(previousPath);
  ShowFillOutcome(screen_, fields_, outcome);
  if (!cannotOpen && !outcome.cancelled) ReportPatternColumnsMissing(session_, screen_);
}

void CImportDlg::OnHeaderClick(int column) {
  if (column != col::kActive) return;
  const ImportContext context = MakeImportContext();
  const std::vector<bool> counted = session_.RefreshAllRows(context);
  ShowBalancesAfter(context, &counted);
}

void CImportDlg::OnClick(int row, int column) {
  if (column != col::kActive || row < 0 || row >= ImportTable().GetItemCount()) return;
  const ImportContext context = MakeImportContext();
  {
    RedrawLock lock(ImportTable());
    session_.RefreshRow(row, context);
  }
  ShowBalancesAfter(context, nullptr);
}
