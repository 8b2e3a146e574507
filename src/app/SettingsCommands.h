#pragma once

class Screen;
class SettingsFile;

// Command 1017 "Einstellungen": the hint that an edit applies at the next load, then the file in
// the desktop's editor.
void OnEditSettings(const SettingsFile& settings, Screen& screen);
// Command 1018 "Einstellungen zurücksetzen": asks, then writes the defaults anew.
void OnResetSettings(const SettingsFile& settings, Screen& screen);
