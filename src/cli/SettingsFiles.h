#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "session/ImportSession.h"

// Where the command line reads its settings and rules from. It only ever reads them: a missing
// file is an error to report, never one to create (--init-settings writes the defaults, on
// request alone).

// settings: a folder (settings.ini and rules.ini in it) or a settings file (rules.ini beside
// it); none: the module's data folder, as the window uses it. rules: the rules file instead of
// the one the settings place implies. Both files must exist as files; otherwise the text says
// what is missing and how to get it.
std::variant<SessionFiles, std::string> FindSettingsFiles(
    const std::optional<std::filesystem::path>& settings,
    const std::optional<std::filesystem::path>& rules);

// The module's data folder without creating it: where the window keeps its files.
std::filesystem::path ModuleDataFolder();

// --init-settings: the folder created if need be and the window's first-start files written into
// it, each only where none is; says on out what it wrote and what it left alone, on err what
// failed. True when both files are there afterwards.
bool InitSettingsFolder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);
