#include "app/ImportDlg.h"

#include <ctime>

#include "app/RulesCommands.h"
#include "app/SettingsCommands.h"
#include "host/HostLocator.h"
#include "text/Text.h"

namespace {

constexpr const char* kHostNotFound = "QUORVA.EXE nicht gefunden.";
constexpr const char* kHostNotRunning =
    "Dieses Programm ist ein Zusatzmodul des Buchhaltungsprogramms 'quorva.exe' und nicht "
    "selbständig lauffähig.";

// An empty DataFolder addresses the files at the root, as the platform did with "\settings.ini".
std::filesystem::path FileInFolder(const std::filesystem::path& folder, const char* name) {
  return std::filesystem::path(folder.string() + "/" + name);
}

// The settings file reads a value without its surrounding white space and without one pair of
// enclosing quotation marks. A value that either would change is written enclosed in quotation
// marks, so that the next start shows what the window showed at closing (the lone blank of the
// range box among them).
std::string AsReadBack(const std::string& value) {
  const bool enclosed = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
  if (!enclosed && TrimProfileSpace(value).size() == value.size()) return value;
  return '"' + value + '"';
}

}  // namespace

CImportDlg::CImportDlg(Screen& screen, MainWindowFields& fields,
                       const std::filesystem::path& dataFolder)
    : screen_(screen),
      fields_(fields),
      settings_(FileInFolder(dataFolder, "settings.ini")),
      rules_(FileInFolder(dataFolder, "rules.ini")),
      host_(std::make_unique<UnattachedHost>()) {
  settings_.WriteDefaultSettings();
  exitValues_ = settings_.LoadSavedSettings();
  settingsReadError_ = settings_.CheckReadable();
  if (settingsReadError_) ReportUnreadableSettings(settingsReadError_, screen_);
  CheckRulesFile(rules_, screen_);
}

CImportDlg::~CImportDlg() = default;

CImportDlg::InitResult CImportDlg::OnInitDialog(HostLocator& locator) {
  ShowSavedValues();

  if (!locator.IsInstalled()) {
    screen_.ShowMessage(kHostNotFound, MsgButtons::Ok);
    return InitResult::Unattached;
  }
  if (!locator.IsRunning()) {
    screen_.ShowMessage(kHostNotRunning, MsgButtons::Ok);
    return InitResult::ExitProcess;
  }

  // A failing host call ends the initialisation; the window opens with what was done so far,
  // attached once the host was found.
  RunHandler([&] {
    AttachHost(locator);
    ReadStatementFile();
    FillImportTable();
  });
  return IsAttached() ? InitResult::Attached : InitResult::Unattached;
}

void CImportDlg::ShowSavedValues() {
  fields_.SetAccountFieldText(AccountField::Paypal, exitValues_.paypalAccount);
  fields_.SetAccountFieldText(AccountField::Transit, exitValues_.transitAccount);
  fields_.SetAccountFieldText(AccountField::Fee, exitValues_.feeAccount);
  fields_.SetStatementPathText(exitValues_.lastImportFile);
  InsertImportTableColumns();
}

void CImportDlg::AttachHost(HostLocator& locator) {
  host_ = locator.Attach();
  fields_.AddRange(" ");
  for (std::string range = host_->GetDocumentRange(1); !range.empty();
       range = host_->GetDocumentRange(0)) {
    fields_.AddRange(range);
  }
  fields_.SelectRangeIgnoreCase(exitValues_.lastRange);
  ShowBalances(true);
}

void CImportDlg::OnCancel() {
  exitValues_.paypalAccount = fields_.AccountFieldText(AccountField::Paypal);
  exitValues_.transitAccount = fields_.AccountFieldText(AccountField::Transit);
  exitValues_.feeAccount = fields_.AccountFieldText(AccountField::Fee);
  exitValues_.lastImportFile = fields_.StatementPathText();
  exitValues_.lastRange = fields_.RangeText();
  const std::error_code error = settings_.SaveSettings(
      {AsReadBack(exitValues_.paypalAccount), AsReadBack(exitValues_.transitAccount),
       AsReadBack(exitValues_.feeAccount), AsReadBack(exitValues_.lastRange),
       AsReadBack(exitValues_.lastImportFile)});
  // The user heard at start-up why a file that still cannot be read is left alone.
  if (error && error != settingsReadError_) ReportSettingsNotSaved(error, screen_);
}

void CImportDlg::OnCommand(int controlId) {
  RunHandler([&] {
    switch (controlId) {
      case control::kChooseFile:
        OnChooseStatementFile();
        break;
      case control::kPostBookings:
        OnPostBookings();
        break;
      case control::kCreateDebtors:
        OnCreateDebtors();
        break;
      case control::kEditSettings:
        OnEditSettings(settings_, screen_);
        break;
      case control::kResetSettings:
        OnResetSettings(settings_, screen_);
        break;
      case control::kRenewAccounts:
        OnRenewAccounts();
        ShowBalances(false);  // the button's caption promises the balance display too
        break;
      case control::kRenewCases:
        OnRenewCases();
        break;
      case control::kEditRules:
        OnEditRules(rules_, screen_);
        break;
      case control::kRenewRuleAccounts:
        OnRenewRuleAccounts();
        break;
      case control::kRulesHint:
        OnRulesHint(screen_);
        break;
      default:
        break;
    }
  });
}

void CImportDlg::OnImportTableHeaderClick(int column) {
  RunHandler([&] { OnHeaderClick(column); });
}

void CImportDlg::OnImportTableClick(int row, int column) {
  RunHandler([&] { OnClick(row, column); });
}

std::string CImportDlg::TodayText() const {
  if (!today_.empty()) return today_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TwoDigits(local.tm_mday) + "." + TwoDigits(local.tm_mon + 1) + "." +
         std::to_string(local.tm_year + 1900);
}
