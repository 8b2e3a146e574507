/*
 * Settles which settings file and which rules file a run reads, and writes the default pair on
 * request. FindSettingsFiles first derives both paths from the settings argument or the data
 * folder, then lets a rules argument replace the second, and only then checks that both are files,
 * so the caller gets either a usable pair or one German sentence to print. InitSettingsFolder is
 * the one place here that writes. Both use the same two file names, so a folder it has filled can
 * be given as the settings folder.
 */
#include "cli/SettingsFiles.h"

#include <system_error>

#include "config/DataFolder.h"
#include "config/Rules.h"
#include "config/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsName = "settings.ini";
constexpr const char* kRulesName = "rules.ini";

std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// dataFolder says that the path was not named by the user; only then does the hint about the
// window's first start apply.
std::string HowToGetThem(bool dataFolder) {
  std::string how =
      "brisolux-cli legt keine an. Die Vorgaben schreibt: brisolux-cli "
      "--init-settings ORDNER";
  if (dataFolder) how += " (das Fenster legt seine beim ersten Start an)";
  return how + ".";
}

// Empty when path is a file (or a link to one); else why it cannot be read as one.
std::string FileFault(const fs::path& path, const char* what, bool dataFolder) {
  // With an error code, status does not throw. It follows links, so a link whose target is gone is
  // reported as missing.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_regular_file(status)) return {};
  if (fs::exists(status))
    return "Die " + std::string(what) + " " + Quoted(path) + " ist keine Datei.";
  return "Die " + std::string(what) + " " + Quoted(path) + " gibt es nicht. " +
         HowToGetThem(dataFolder);
}

}  // namespace

fs::path ModuleDataFolder() {
  const fs::path appData = AppDataFolder();
  // Appending to an empty path would give a relative one, looked up in whatever directory the
  // command runs in.
  if (appData.empty()) return {};
  return appData / "Velmora" / "module" / "Brisolux";
}

std::variant<SessionFiles, std::string> FindSettingsFiles(const std::optional<fs::path>& settings,
                                                          const std::optional<fs::path>& rules) {
  SessionFiles files;
  const bool dataFolder = !settings;
  if (settings) {
    std::error_code ec;
    const fs::file_status status = fs::status(*settings, ec);
    if (!fs::exists(status)) {
      return "Die Einstellungen " + Quoted(*settings) + " gibt es nicht (weder Ordner noch Datei).";
    }
    if (fs::is_directory(status)) {
      files = {*settings / kSettingsName, *settings / kRulesName};
    } else {
      // conf/my.ini implies conf/rules.ini; a bare my.ini has an empty parent path, which gives
      // rules.ini in the current directory.
      files = {*settings, settings->parent_path() / kRulesName};
    }
  } else {
    const fs::path folder = ModuleDataFolder();
    if (folder.empty()) {
      return std::string(
          "Der Datenordner des Moduls ist unbekannt (weder HOME noch "
          "XDG_CONFIG_HOME). --settings nennt die Einstellungen.");
    }
    files = {folder / kSettingsName, folder / kRulesName};
  }
  // Applied after all three cases, so a named rules file wins wherever the settings come from.
  if (rules) files.rules = *rules;
  if (std::string fault = FileFault(files.settings, "Einstellungsdatei", dataFolder);
      !fault.empty())
    return fault;
  // A rules file named on the command line is the user's own: only it is said to be missing.
  if (std::string fault = FileFault(files.rules, "Regeldatei", dataFolder && !rules);
      !fault.empty())
    return fault;
  return files;
}

bool InitSettingsFolder(const fs::path& folder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder itself is asked, since create_directories also returns false when it was there
  // already.
  if (!fs::is_directory(folder, ec)) {
    err << "brisolux-cli: Den Ordner " << Quoted(folder) << " gibt es nicht, und er ist nicht "
        << "anlegbar.\n";
    return false;
  }
  const SettingsFile settings(folder / kSettingsName);
  const RulesFile rules(folder / kRulesName);
  // symlink_status looks at the link, not its target: even a dangling link counts as present, and
  // nothing is written through it. Both files are looked at before either is written.
  const bool settingsThere = fs::exists(fs::symlink_status(settings.Path(), ec));
  const bool rulesThere = fs::exists(fs::symlink_status(rules.Path(), ec));
  if (!settingsThere) settings.WriteDefaultSettings();
  if (!rulesThere) rules.CreateIfMissing();

  // Success is read off the disk: a file that was absent and is there now counts as written. A
  // failure of one does not keep the other from being reported.
  bool complete = true;
  for (const auto& [path, wasThere] :
       {std::pair{settings.Path(), settingsThere}, std::pair{rules.Path(), rulesThere}}) {
    if (wasThere) {
      out << "Unverändert (gibt es schon): " << path.string() << '\n';
    } else if (fs::is_regular_file(path, ec)) {
      out << "Geschrieben: " << path.string() << '\n';
    } else {
      err << "brisolux-cli: " << Quoted(path) << " ist nicht schreibbar.\n";
      complete = false;
    }
  }
  return complete;
}
