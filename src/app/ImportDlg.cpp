#include "app/ImportDlg.h"

#include "app/RulesCommands.h"
#include "app/SessionView.h"
#include "app/SettingsCommands.h"
#include "host/HostLocator.h"

namespace {

constexpr const char* kHostNotFound = "QUORVA.EXE nicht gefunden.";
constexpr const char* kHostNotRunning =
    "Dieses Programm ist ein Zusatzmodul des Buchhaltungsprogramms 'quorva.exe' und nicht "
    "selbständig lauffähig.";

}  // namespace

CImportDlg::CImportDlg(Screen& screen, MainWindowFields& fields,
                       const std::filesystem::path& dataFolder)
    : screen_(screen), fields_(fields), session_(fields, SessionFiles::In(dataFolder)) {
  if (session_.SettingsReadError()) ReportUnreadableSettings(session_.SettingsReadError(), screen_);
  CheckRulesFile(session_.Rules(), screen_);
}

CImportDlg::InitResult CImportDlg::OnInitDialog(HostLocator& locator) {
  ShowSavedValues();

  if (!locator.IsInstalled()) {
    screen_.ShowMessage(kHostNotFound, MsgButtons::Ok);
    // Unattached the last statement stays unread; one the user named opens all the same, as
    // the "..." button would open it now.
    if (!startStatement_.empty()) RunHandler([&] { LoadStartStatement(); });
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
    if (startStatement_.empty()) {
      LoadRememberedStatement();
    } else {
      LoadStartStatement();
    }
  });
  return IsAttached() ? InitResult::Attached : InitResult::Unattached;
}

void CImportDlg::ShowSavedValues() {
  ::ShowSavedValues(session_, fields_);
}

void CImportDlg::AttachHost(HostLocator& locator) {
  ::AttachHost(session_, fields_, locator);
}

void CImportDlg::OnCancel() {
  ExitValues values;
  values.paypalAccount = fields_.AccountFieldText(AccountField::Paypal);
  values.transitAccount = fields_.AccountFieldText(AccountField::Transit);
  values.feeAccount = fields_.AccountFieldText(AccountField::Fee);
  values.lastImportFile = fields_.StatementPathText();
  values.lastRange = fields_.RangeText();
  const std::error_code error = session_.SaveValues(values);
  // The user heard at start-up why a file that still cannot be read is left alone.
  if (error && error != session_.SettingsReadError()) ReportSettingsNotSaved(error, screen_);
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
        OnEditSettings(session_.Settings(), screen_);
        break;
      case control::kResetSettings:
        OnResetSettings(session_.Settings(), screen_);
        break;
      case control::kRenewAccounts:
        OnRenewAccounts();
        ShowBalances(false);  // the button's caption promises the balance display too
        break;
      case control::kRenewCases:
        OnRenewCases();
        break;
      case control::kEditRules:
        OnEditRules(session_.Rules(), screen_);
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
