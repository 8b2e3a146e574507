// The window's import-table commands: reading the statement, the row operations, and the
// handlers that fill and renew the table, each a call into the session and the display of what
// it returned.
#include "app/ImportDlg.h"

#include "app/SessionView.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"

namespace {

constexpr const char* kFileDialogTitle = "CSV-Datei öffnen";
// Rows filled before the window first paints, when the rest may follow: more than the tallest
// window shows at once.
constexpr int kFirstScreenRows = 200;

}  // namespace

// ---- the statement ----

void CImportDlg::ReadStatementFile(StatementLoad& load) {
  const StatementReadResult result = load.Read(session_.SavedValues().lastImportFile);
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
  StatementLoad load = StartLoad();
  const bool cannotOpen = load.Read(path) == StatementReadResult::CannotOpen;
  ShowLoadedStatement(path, cannotOpen, std::move(load));
}

// A file named at start cannot have gone stale as a remembered one can: when it is not there,
// that is reported too.
void CImportDlg::LoadStartStatement() {
  StatementLoad load = StartLoad();
  const bool cannotOpen = load.Read(startStatement_) != StatementReadResult::Read;
  ShowLoadedStatement(startStatement_, cannotOpen, std::move(load));
}

void CImportDlg::LoadRememberedStatement() {
  StatementLoad load = StartLoad();
  ReadStatementFile(load);
  // Cancelled, the table is empty and the remembered path stays shown, as it was.
  FillLoadedStatement({std::move(load), fields_.StatementPathText()});
}

StatementLoad CImportDlg::StartLoad() {
  std::unique_ptr<Progress> progress = screen_.StartProgress(import_text::kLoadingStatement);
  progress->Advance(0, 1);
  return StatementLoad(session_, screen_, std::move(progress));
}

void CImportDlg::ShowLoadedStatement(const std::string& path, bool cannotOpen, StatementLoad load) {
  std::string previousPath = fields_.StatementPathText();
  fields_.SetStatementPathText(path);
  ShowStatementRead(cannotOpen);
  // A cancelled load keeps the path of the statement before it.
  FillLoadedStatement({std::move(load), std::move(previousPath)});
}

void CImportDlg::FillLoadedStatement(PendingLoad load) {
  const bool rowsLeft =
      load.load.FillFirst(fillRestAfterPaint_ ? kFirstScreenRows : ImportSession::kAllRows);
  pendingLoad_.emplace(std::move(load));
  if (!rowsLeft) {
    EndLoad();
    return;
  }
  // No balance after the import stands beside the first rows until the rest is filled.
  fields_.SetBalanceAfterText("");
  fields_.SetPaypalBalances({}, {});
}

void CImportDlg::FinishLoading() {
  if (pendingLoad_ && !pendingLoad_->ending) RunReportingHostError(screen_, [this] { EndLoad(); });
}

void CImportDlg::EndLoad() {
  // The load stays unfinished until its messages are shown: a progress dialog or message box
  // lets paints and timers run meanwhile, and those must neither end it again nor take it as
  // done.
  pendingLoad_->ending = true;
  struct Ended {
    std::optional<PendingLoad>& load;
    ~Ended() { load.reset(); }
  } ended{pendingLoad_};
  PendingLoad& load = *pendingLoad_;
  const LoadOutcome outcome = load.load.End();
  if (outcome.filled.cancelled) fields_.SetStatementPathText(load.previousPath);
  ShowFillOutcome(screen_, fields_, outcome.filled);
  // A statement that lacks the date, gross or fee column is filled as it is, without a message:
  // the row check says what its rows lack.
  ShowMissingPatternColumns(outcome, screen_);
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
