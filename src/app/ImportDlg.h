#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowFields.h"
#include "host/ReportHostError.h"
#include "import/ImportColumns.h"
#include "kit/RowColours.h"
#include "kit/Screen.h"
#include "session/ImportSession.h"
#include "session/StatementLoad.h"
#include "text/Amount.h"
#include "text/Fields.h"

class DebtorDialogRunner;
class HostLocator;

// Control numbers of the main window.
namespace control {
inline constexpr int kPostBookings = 1002, kCreateDebtors = 1003, kChooseFile = 1001,
                     kImportTable = 1006, kBalanceAfter = 1012, kPaypalAccount = 1013,
                     kBalanceBefore = 1014, kStatementPath = 1015, kEditSettings = 1017,
                     kResetSettings = 1018, kTransitAccount = 1019, kFeeAccount = 1020,
                     kRenewAccounts = 1022, kRenewCases = 1023, kEditRules = 1024,
                     kRenewRuleAccounts = 1025, kRulesHint = 1028, kRangeBox = 1032;
// Beyond the dialog template: PayPal's own balance beside 1014 and 1012, and its label.
inline constexpr int kPaypalBalanceBefore = 1101, kPaypalBalanceAfter = 1102,
                     kPaypalBalanceLabel = 1103;
}  // namespace control

// The main window over an import session, toolkit-free: it runs the window's commands on the
// session and renders what the session returns into the fields and the messages; the import
// table is the session's. It reaches the screen and the other controls only through Screen and
// MainWindowFields. The Qt window (app/qt/ImportWindow) is a thin skin over it.
class CImportDlg {
 public:
  inline static const Colour kOkBackground = ImportSession::kOkBackground;
  inline static const Colour kErrorBackground = ImportSession::kErrorBackground;
  inline static const Colour kMarkText = ImportSession::kMarkText;
  inline static const Colour kInactiveText = row_colour::kInactiveText;
  inline static const Colour kOddRowBackground = row_colour::kOddBackground;

  // Construction, before the window exists: paths under dataFolder, default settings written,
  // saved values loaded (a settings file that does not read as meant is reported), rules file
  // checked.
  CImportDlg(Screen& screen, MainWindowFields& fields, const std::filesystem::path& dataFolder);

  // ---- start-up and shut-down (ImportDlg.cpp) ----
  enum class InitResult { Attached, Unattached, ExitProcess };
  // Window initialisation: account fields and path shown, table columns, host attach, ranges,
  // saved range, balance before, statement read and table filled (its rest after the first
  // paint, when FillRestAfterPaint is on). ExitProcess: the host is installed but not running;
  // the process must end with exit code 1 and save nothing.
  InitResult OnInitDialog(HostLocator& locator);
  // The saved account fields and statement path, and the table's columns.
  void ShowSavedValues();
  // Attaches to the running host the locator finds, lists its document ranges with the saved
  // one selected, and shows the balance before the import. Throws HostError.
  void AttachHost(HostLocator& locator);
  // The statement at path read into the table, as the "..." button does with a chosen file.
  void LoadStatement(const std::string& path);
  // A statement named when the program starts: the window initialisation opens it as
  // LoadStatement does, in place of the last statement, attached or not; a file that is not
  // there is reported as one that cannot be opened.
  void SetStartStatement(std::string path) { startStatement_ = std::move(path); }
  // The close command: reads the fields back and saves them; a failed save is reported, unless
  // it is the unreadable file already reported at start-up.
  void OnCancel();
  // Runs a command by control number; a HostError ends it with the stop-icon message.
  void OnCommand(int controlId);
  // The notifications of the import table; a HostError ends them likewise.
  void OnImportTableHeaderClick(int column);
  void OnImportTableClick(int row, int column);
  // Runs handler and reports a HostError as the framework does. A command sees every row of
  // the statement: a load's rest is filled first.
  template <typename Handler>
  void RunHandler(Handler&& handler) {
    FinishLoading();
    RunReportingHostError(screen_, std::forward<Handler>(handler));
  }
  // For a window that paints the first screen of a long statement before the rest is filled:
  // a load then fills the first rows only, and its rest, its balances and its messages follow
  // in FinishLoading, which the window calls once it has painted (and every command before it
  // runs). Off, a load is whole when it returns.
  void FillRestAfterPaint(bool later) { fillRestAfterPaint_ = later; }
  // The rest of a load that fills after the first paint; a HostError is reported as for a
  // command. Nothing when no load waits.
  void FinishLoading();
  bool LoadUnfinished() const { return pendingLoad_.has_value(); }

  // ---- import table (ImportDlgTable.cpp) ----
  void InsertImportTableColumns() { session_.InsertTableColumns(); }
  bool IsRowActive(int row) const { return session_.IsRowActive(row); }
  Colour RowTextColour(int row) const { return session_.RowTextColour(row); }
  Colour RowBackground(int row) const { return row_colour::Background(row); }
  // The remembered statement read as the load's first step.
  void ReadStatementFile(StatementLoad& load);
  std::string GetFieldByName(const std::string& name, int dataRow) const;
  std::string GetDateText(int dataRow) const;
  std::string GetGrossText(int dataRow) const;
  std::string GetFeeText(int dataRow) const;
  std::string GetBookingText(int dataRow) const;
  std::string DetectCase(int row) const;
  std::string DefaultDebitAccount(int row) const;
  std::string DefaultCreditAccount(int row) const;
  std::string DefaultFeeAccount(int row) const;
  std::string ApplyPurchaseRules(const std::string& bookingText) const;
  std::string ApplySalesRules(const std::string& bookingText) const;
  int LookupRule(int row) const;
  bool CheckRow(int row);
  void FillImportTable();
  void RefreshRowDisplay(int row);
  void OnChooseStatementFile();  // 1001
  void OnRenewCases();           // 1023
  void OnRenewAccounts();        // 1022
  void OnRenewRuleAccounts();    // 1025
  void OnHeaderClick(int column);
  void OnClick(int row, int column);
  ImportContext MakeImportContext() const { return session_.MakeContext(); }

  // ---- posting, balances and debtors (ImportDlgPosting.cpp) ----
  void ShowBalances(bool beforeImport);
  bool BuildBookingRecord(int row, int offset, std::string& records);
  bool BuildSaleRecord(int row, int offset, std::string& records);
  bool CheckAccountExists(const std::string& accountText, int rowNumber);
  void OnPostBookings();  // 1002
  DebtorData CollectDebtorData() { return session_.CollectDebtorData(); }
  void OnCreateDebtors();  // 1003
  // Who shows the debtor dialog; without one the dialog is built and closes as cancelled.
  void SetDebtorDialogRunner(DebtorDialogRunner* runner) { debtorRunner_ = runner; }

  // ---- state ----
  ImportSession& Session() { return session_; }
  const PostedRowList& PostedRows() const { return session_.PostedRows(); }
  CellTable& ImportTable() { return session_.Table(); }
  const CellTable& ImportTable() const { return session_.Table(); }
  const StatementTable& Statement() const { return session_.Statement(); }
  const SettingsFile& Settings() const { return session_.Settings(); }
  const RulesFile& Rules() const { return session_.Rules(); }
  const ExitValues& SavedValues() const { return session_.SavedValues(); }
  Host& Books() { return session_.Books(); }
  bool IsAttached() const { return session_.IsAttached(); }
  Screen& GetScreen() { return screen_; }
  MainWindowFields& Fields() { return fields_; }
  // The date written into field 2 of a record line; tests fix it.
  void SetTodayForRecords(std::string ddmmyyyy) {
    session_.SetTodayForRecords(std::move(ddmmyyyy));
  }

 private:
  void RenewRows(ImportSession::Renewal renewal);
  // The books' balance after the import and PayPal's beside it (counted: known verdicts).
  void ShowBalancesAfter(const ImportContext& context, const std::vector<bool>* counted);
  // The message of a statement that could not be opened.
  void ShowStatementRead(bool cannotOpen);
  void LoadStartStatement();
  // The statement the settings remember, read and filled in at start-up.
  void LoadRememberedStatement();
  // A load, its progress's clock started before the statement is read.
  StatementLoad StartLoad();
  // The table filled from the statement just read; the path shown unless the user cancelled.
  void ShowLoadedStatement(const std::string& path, bool cannotOpen, StatementLoad load);
  // A load's fill, whole or up to the first screen (FillRestAfterPaint).
  struct PendingLoad {
    StatementLoad load;        // with its progress, until its end
    std::string previousPath;  // shown again when the user cancels
    bool ending = false;       // EndLoad runs
  };
  void FillLoadedStatement(PendingLoad load);
  // The rest of the rows, the outcome shown and the missing pattern columns reported.
  void EndLoad();

  Screen& screen_;
  MainWindowFields& fields_;
  ImportSession session_;
  DebtorDialogRunner* debtorRunner_ = nullptr;
  std::string startStatement_;  // empty: the last statement
  bool fillRestAfterPaint_ = false;
  std::optional<PendingLoad> pendingLoad_;  // between the first screen and the rest
};
