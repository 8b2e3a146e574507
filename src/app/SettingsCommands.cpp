/*
 * Handles the user's side of the settings file: opening it for editing, resetting it, and telling
 * why it could not be read or saved. The commands act through the settings object, whereas the two
 * reports only turn an error code they are given into a message.
 */
#include "app/SettingsCommands.h"

#include <string>
#include <string_view>

#include "config/FileFaultText.h"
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
// The first half of a sentence: the reason for the fault follows the colon, then the consequence
// text with its own blank line.
constexpr std::string_view kUnreadable = "Die Datei 'settings.ini' kann nicht gelesen werden: ";
constexpr std::string_view kUnreadableConsequence =
    "\n\nWerte, die nicht gelesen werden können, erhalten ihre Standardwerte. Die Datei wird "
    "beim Beenden nicht überschrieben.";
constexpr std::string_view kNotSaved =
    "Die Werte des Fensters wurden nicht in der Datei 'settings.ini' gespeichert: ";
constexpr std::string_view kNotSavedConsequence = "\n\nDie Datei ist unverändert.";
constexpr std::string_view kLineBreakNotSaved =
    "Ein Wert des Fensters wurde nicht in der Datei 'settings.ini' gespeichert, weil er einen "
    "Zeilenumbruch enthält. Die übrigen Werte wurden gespeichert.";

}  // namespace

void OnEditSettings(const SettingsFile& settings, Screen& screen) {
  // Shown before the editor opens, so the user knows of the reload before changing anything.
  screen.ShowMessage(kEditHint, MsgButtons::Ok);
  if (!screen.OpenWithDefaultApplication(settings.Path().string())) {
    screen.ShowMessage(kOpenFailed, MsgButtons::Ok);
  }
}

void OnResetSettings(const SettingsFile& settings, Screen& screen) {
  // Anything but a yes leaves the file alone, as the reset overwrites the user's own values.
  if (screen.ShowMessage(kResetQuestion, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  if (!settings.ResetToDefaults()) {
    screen.ShowMessage(kResetFailed, MsgButtons::Ok);
    // Returns here so that the success message cannot follow the failure message.
    return;
  }
  screen.ShowMessage(kResetDone, MsgButtons::Ok);
}

void ReportUnreadableSettings(std::error_code why, Screen& screen) {
  screen.ShowMessage(
      std::string(kUnreadable) + FileFaultReason(why) + std::string(kUnreadableConsequence),
      MsgButtons::Ok);
}

void ReportSettingsNotSaved(std::error_code why, Screen& screen) {
  // This code stands for a value with a line break, where the other values were saved. It needs
  // its own text, because the general message below ends by saying that the file is unchanged.
  if (why == std::errc::invalid_argument) {
    screen.ShowMessage(kLineBreakNotSaved, MsgButtons::Ok);
    return;
  }
  screen.ShowMessage(
      std::string(kNotSaved) + FileFaultReason(why) + std::string(kNotSavedConsequence),
      MsgButtons::Ok);
}
