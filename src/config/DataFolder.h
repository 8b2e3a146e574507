#pragma once

#include <filesystem>

// The user's application-data folder: $XDG_CONFIG_HOME, else ~/.config; empty when neither can
// be determined.
std::filesystem::path AppDataFolder();

// Creates appData/Velmora/module/Brisolux level by level and returns the deepest folder reached:
// a level that cannot be created (other than because it exists) ends the walk and is the result.
// An empty appData gives an empty result and creates nothing.
std::filesystem::path CreateDataFolder(const std::filesystem::path& appData);
