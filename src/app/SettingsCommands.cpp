#include "app/SettingsCommands.h"

#include <string_view>

#include "config/Settings.h"
#include "kit/Screen.h"

namespace {

constexpr std::string_view kEditHint =
    "Damit die von Ihnen geänderten Einstellungen wirksam werden, muss die Datei mit "
    "Schaltfläche <...> neu geladen werden.";
constexpr std::string_view kOpenFailed = "Fehler beim Öffnen der Datei 'settings.ini'.";
constexpr std::string_view kResetQuestion =
    "Möchten Sie tatsächlich die Datei 'settings.ini' mit den vorgegebenen Standardwerten "
    "überschreiben?";
constexpr std::string_view kResetFailed = "Zurücksetzen der Einstellungen gescheitert.";
constexpr std::string_view kResetDone = "Datei 'settings.ini' wurde zurückgesetzt.";

}  // namespace

void OnEditSettings(const SettingsFile& settings, Screen& screen) {
  screen.ShowMessage(kEditHint, MsgButtons::Ok);
  if (!screen.OpenWithDefaultApplication(settings.Path().string())) {
    screen.ShowMessage(kOpenFailed, MsgButtons::Ok);
  }
}

void OnResetSettings(const SettingsFile& settings, Screen& screen) {
  if (screen.ShowMessage(kResetQuestion, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  if (!settings.ResetToDefaults()) {
    screen.ShowMessage(kResetFailed, MsgButtons::Ok);
    return;
  }
  screen.ShowMessage(kResetDone, MsgButtons::Ok);
}
