#pragma once

#include <filesystem>
#include <string>

#include "config/Rules.h"
#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"
#include "support/TempFolder.h"

// A run's files in a folder of their own: what the window writes at its first start (settings
// and rules) under settings/, and the example statement beside it.
struct ExampleCliFiles {
  TempFolder folder;
  std::filesystem::path settings = folder / "settings";
  std::string statement = (folder / "statement.csv").string();

  // False when a file could not be written.
  bool Write() const {
    std::filesystem::create_directories(settings);
    SettingsFile(settings / "settings.ini").WriteDefaultSettings();
    return RulesFile(settings / "rules.ini").CreateIfMissing() &&
           WriteBytes(statement, kExampleStatement);
  }
};
