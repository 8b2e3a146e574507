#pragma once

#include <string>
#include <system_error>

class Screen;
class SettingsFile;

// Command 1017 "Einstellungen": the hint that an edit applies at the next load, then the file in
// the desktop's editor.
void OnEditSettings(const SettingsFile& settings, Screen& screen);
// Command 1018 "Einstellungen zurücksetzen": asks, then writes the defaults anew.
void OnResetSettings(const SettingsFile& settings, Screen& screen);
// At start-up, when the file does not read as it was meant (SettingsFile::CheckReadable): why,
// and that it will not be overwritten at exit.
void ReportUnreadableSettings(std::error_code why, Screen& screen);
// At exit, when the five values were not saved (SettingsFile::SaveSettings): why.
void ReportSettingsNotSaved(std::error_code why, Screen& screen);
