#include "config/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The home folder: $HOME, else the password database's entry for the user.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && *result->pw_dir) {
    return result->pw_dir;
  }
  return {};
}

// Creates one folder level. Anything already at the path counts as created, as a folder that
// exists does; the next level then fails if it was not a folder.
bool CreateLevel(const fs::path& path) {
  std::error_code ec;
  fs::create_directory(path, ec);
  return !ec || ec == std::errc::file_exists;
}

}  // namespace

fs::path AppDataFolder() {
  // A relative $XDG_CONFIG_HOME is invalid and ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  fs::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config";
}

fs::path CreateDataFolder(const fs::path& appData) {
  if (appData.empty()) return {};
  // The application-data folder itself is created when missing; if that fails, the first level
  // below it fails too and ends the walk there.
  std::error_code ec;
  fs::create_directories(appData, ec);
  fs::path folder = appData;
  for (const char* level : {"Velmora", "module", "Brisolux"}) {
    folder /= level;
    if (!CreateLevel(folder)) break;
  }
  return folder;
}
