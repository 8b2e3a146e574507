/*
 * Has the settings code write the defaults and then the preset into a temporary file, and returns
 * that file's bytes.
 */
#include "support/PresetBlock.h"

#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

std::string PresetBlock(ExportLayout layout) {
  const TempFolder folder;
  const SettingsFile settings(folder / "settings.ini");
  settings.WriteDefaultSettings();
  if (settings.WriteUserSettings(LayoutPreset(layout))) return {};
  return ReadBytes(settings.Path());
}
