#include "app/SettingsCommands.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "config/ConfigFault.h"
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

std::string FileFaultReason(std::error_code why) {
  if (why.category() == ConfigFaultCategory()) return why.message();
  if (why == std::errc::illegal_byte_sequence) {
    return "Sie enthält Steuerzeichen wie Nullbytes und ist keine Textdatei.";
  }
  if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted) {
    return "Zugriff verweigert.";
  }
  if (why == std::errc::read_only_file_system) return "Das Dateisystem ist schreibgeschützt.";
  if (why == std::errc::no_space_on_device) return "Der Datenträger ist voll.";
  if (why.value() == EDQUOT && why.category() == std::generic_category()) {
    return "Das Speicherkontingent ist erschöpft.";
  }
  if (why == std::errc::file_too_large) return "Die Datei wäre zu groß.";
  if (why == std::errc::is_a_directory) return "An ihrer Stelle steht ein Ordner.";
  if (why == std::errc::no_such_file_or_directory) return "Der Ordner existiert nicht.";
  if (why == std::errc::io_error) return "Ein-/Ausgabefehler des Datenträgers.";
  return "Systemfehler " + std::to_string(why.value()) + " (" + why.message() + ").";
}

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

void ReportUnreadableSettings(std::error_code why, Screen& screen) {
  screen.ShowMessage(
      std::string(kUnreadable) + FileFaultReason(why) + std::string(kUnreadableConsequence),
      MsgButtons::Ok);
}

void ReportSettingsNotSaved(std::error_code why, Screen& screen) {
  if (why == std::errc::invalid_argument) {
    screen.ShowMessage(kLineBreakNotSaved, MsgButtons::Ok);
    return;
  }
  screen.ShowMessage(
      std::string(kNotSaved) + FileFaultReason(why) + std::string(kNotSavedConsequence),
      MsgButtons::Ok);
}
