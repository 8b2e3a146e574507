#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/MainWindowFields.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "debtors/DebtorData.h"
#include "host/Host.h"
#include "host/ReportHostError.h"
#include "import/ImportColumns.h"
#include "import/StatementTable.h"
#include "kit/CellTable.h"
#include "kit/RowColours.h"
#include "kit/Screen.h"
#include "text/Amount.h"
#include "text/Fields.h"

class DebtorDialogRunner;
class HostLocator;
class ImportContext;

// Control numbers of the main window.
namespace control {
inline constexpr int kPostBookings = 1002, kCreateDebtors = 1003, kChooseFile = 1001,
                     kImportTable = 1006, kBalanceAfter = 1012, kPaypalAccount = 1013,
                     kBalanceBefore = 1014, kStatementPath = 1015, kEditSettings = 1017,
                     kResetSettings = 1018, kTransitAccount = 1019, kFeeAccount = 1020,
                     kRenewAccounts = 1022, kRenewCases = 1023, kEditRules = 1024,
                     kRenewRuleAccounts = 1025, kRulesHint = 1028, kRangeBox = 1032;
}

// The main window's logic, toolkit-free: it owns the statement, the import table, the paths, the
// exit values and the host, and reaches the screen and the other controls only through Screen
// and MainWindowFields. The Qt window (app/qt/ImportWindow) is a thin skin over it.
class CImportDlg {
 public:
  inline static const Colour kOkBackground = Colour::Rgb(51, 153, 51);
  inline static const Colour kErrorBackground = Colour::Rgb(255, 0, 0);
  inline static const Colour kMarkText = Colour::Rgb(255, 255, 255);
  inline static const Colour kInactiveText = row_colour::kInactiveText;
  inline static const Colour kOddRowBackground = row_colour::kOddBackground;

  // Construction, before the window exists: paths under dataFolder, default settings written,
  // exit values loaded (a settings file that does not read as meant is reported), rules file
  // checked.
  CImportDlg(Screen& screen, MainWindowFields& fields, const std::filesystem::path& dataFolder);
  ~CImportDlg();

  // ---- start-up and shut-down (ImportDlg.cpp) ----
  enum class InitResult { Attached, Unattached, ExitProcess };
  // Window initialisation: account fields and path shown, table columns, host attach, ranges,
  // saved range, balance before, statement read and table filled. ExitProcess: the host is
  // installed but not running; the process must end with exit code 1 and save nothing.
  InitResult OnInitDialog(HostLocator& locator);
  // The steps of the initialisation that a program without the window takes too.
  // The saved account fields and statement path, and the table's columns.
  void ShowSavedValues();
  // Attaches to the running host the locator finds, lists its document ranges with the saved
  // one selected, and shows the balance before the import. Throws HostError.
  void AttachHost(HostLocator& locator);
  // The statement at path read into the table, as the "..." button does with a chosen file.
  void LoadStatement(const std::string& path);
  // The close command: reads the fields back and saves the exit section; a failed save is
  // reported, unless it is the unreadable file already reported at start-up.
  void OnCancel();
  // Runs a command by control number; a HostError ends it with the stop-icon message.
  void OnCommand(int controlId);
  // The notifications of the import table; a HostError ends them likewise.
  void OnImportTableHeaderClick(int column);
  void OnImportTableClick(int row, int column);
  // Runs handler and reports a HostError as the framework does.
  template <typename Handler>
  void RunHandler(Handler&& handler);

  // ---- import table (ImportDlgTable.cpp and src/import) ----
  void InsertImportTableColumns();
  bool IsRowActive(int row) const;
  Colour RowTextColour(int row) const;
  Colour RowBackground(int row) const;
  void ReadStatementFile();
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
  // One snapshot of the settings, the rules and the account fields: the import logic that the
  // row operations above call. An action over many rows makes one and shares it.
  ImportContext MakeImportContext() const;

 private:
  // What a renewal rewrites: the "Fallart" column, or the accounts (with or without the fee
  // account).
  enum class Renewal { Cases, Accounts, RuleAccounts };
  void RenewRows(Renewal renewal);
  void RenewRow(Renewal renewal, int row, const ImportContext& context);
  // These three tell, per row, whether the row is active and passed the check just made, so
  // that the balance need not check it again.
  bool RefreshRowDisplay(int row, const ImportContext& context);
  bool FillRow(int row, const ImportContext& context);
  // Asks the host once which of the statement's rows it has booked already (by transaction code).
  // A host that cannot answer leaves no row recognised; its failure is handed back, so that the
  // fill or renewal is done before the failure is shown.
  std::exception_ptr LookUpPostedRows();
  // A row the host has booked: its "Aktiv" box cleared, and where it was booked in the tool tips
  // of its "Aktiv" and booking-text cells. False for any other row.
  bool DeactivatePostedRow(int row);
  // The one message after a fill or renewal that recognised rowCount booked rows; none for 0.
  void ReportPostedRows(int rowCount);
  std::vector<bool> RefreshAllRows(const ImportContext& context);
  void ShowBalanceAfterImport(const ImportContext& context,
                              const std::vector<bool>* checked = nullptr);
  void SetRowText(int row, int column, const std::string& text);

 public:
  // ---- posting (ImportDlgPosting.cpp and src/posting) ----
  void ShowBalances(bool beforeImport);
  bool BuildBookingRecord(int row, int offset, std::string& records);
  bool BuildSaleRecord(int row, int offset, std::string& records);
  bool CheckAccountExists(const std::string& accountText, int rowNumber);
  void OnPostBookings();  // 1002

  // ---- debtors (ImportDlgDebtors.cpp and src/debtors) ----
  // The active sales that pass the row check, and the two debtor lists of the settings file.
  DebtorData CollectDebtorData();
  void OnCreateDebtors();  // 1003
  // Who shows the debtor dialog; without one the dialog is built and closes as cancelled.
  void SetDebtorDialogRunner(DebtorDialogRunner* runner) { debtorRunner_ = runner; }

  // ---- state ----
  // Per data row, what the host answered about its transaction code at the last fill or renewal.
  const std::vector<std::optional<PostedTransaction>>& PostedRows() const { return postedRows_; }
  CellTable& ImportTable() { return importTable_; }
  const CellTable& ImportTable() const { return importTable_; }
  const StatementTable& Statement() const { return statement_; }
  const SettingsFile& Settings() const { return settings_; }
  const RulesFile& Rules() const { return rules_; }
  const ExitValues& Exit() const { return exitValues_; }
  Host& HostBooks() { return *host_; }
  bool IsAttached() const { return host_->IsAttached(); }
  Screen& GetScreen() { return screen_; }
  MainWindowFields& Fields() { return fields_; }
  // The date written into field 2 of a record line; tests fix it.
  void SetTodayForRecords(std::string ddmmyyyy) { today_ = std::move(ddmmyyyy); }

 private:
  std::string TodayText() const;

  Screen& screen_;
  MainWindowFields& fields_;
  CellTable importTable_;
  SettingsFile settings_;
  RulesFile rules_;
  std::unique_ptr<Host> host_;
  StatementTable statement_;
  std::vector<std::optional<PostedTransaction>> postedRows_;
  ExitValues exitValues_;
  std::error_code settingsReadError_;  // why the settings file did not read at start-up
  std::string today_;                  // empty: the computer's local date
  DebtorDialogRunner* debtorRunner_ = nullptr;
};

template <typename Handler>
void CImportDlg::RunHandler(Handler&& handler) {
  RunReportingHostError(screen_, std::forward<Handler>(handler));
}
