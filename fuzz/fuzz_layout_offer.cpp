// A layout's preset written into any settings file, the layout recognised from any first line of
// a statement: a recognised layout has a preset and an unknown one none; a write that fails
// leaves the settings file as it was; one that succeeds leaves a file that reads as settings and
// gives back every preset value, and a recognised layout's statement then lacks no column the
// settings name; the backup, once there, is never written again, and a first one holds the
// values the preset replaced; a second write of the same preset changes nothing.
//
// Bytes: a flag byte (bit 0: a backup exists already; bits 1-2: the layout written when the line
// is of none), the statement's first line up to a line feed, then the settings file's text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "import/ExportLayouts.h"
#include "import/StatementReader.h"

namespace {

constexpr std::array<ExportLayout, 3> kKnownLayouts = {
    ExportLayout::Classic, ExportLayout::Activity, ExportLayout::Monthly};
constexpr std::string_view kEarlierBackup =
    "[Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen "
    "zulässig.)]\nPaypaldatei Datumsspalte=Vorher\n";

// A folder of this process's own for the settings file and its backup; removed at exit, as one
// object with its path (a separate remover would outlive the path).
class SettingsFolderAtHand {
 public:
  SettingsFolderAtHand() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
    folder_ = base / ("brisolux-fuzz-layout-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  ~SettingsFolderAtHand() {
    std::error_code ignored;  // nothing left to report to at exit
    std::filesystem::remove_all(folder_, ignored);
  }
  SettingsFolderAtHand(const SettingsFolderAtHand&) = delete;
  SettingsFolderAtHand& operator=(const SettingsFolderAtHand&) = delete;
  std::filesystem::path File() const { return folder_ / "settings.ini"; }

 private:
  std::filesystem::path folder_;
};

const std::filesystem::path& SettingsPath() {
  static const SettingsFolderAtHand folder;
  static const std::filesystem::path file = folder.File();
  return file;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// The file's bytes; nothing when there is no file.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The preset's keys whose values the file holds otherwise, with the values it holds.
std::vector<std::pair<std::string_view, std::string>> ReplacedValues(
    const std::filesystem::path& path, const std::vector<PresetLine>& preset) {
  const IniFile file = IniFile::Load(path);
  std::vector<std::pair<std::string_view, std::string>> replaced;
  for (const auto& [key, value] : preset) {
    std::optional<std::string> old = file.Get(settings::kUserSection, key);
    if (old && *old != value) replaced.emplace_back(key, std::move(*old));
  }
  return replaced;
}

void CheckBackup(const std::filesystem::path& backup, const std::optional<std::string>& before,
                 const std::vector<std::pair<std::string_view, std::string>>& replaced,
                 bool written) {
  const std::optional<std::string> after = ReadBytes(backup);
  if (before) {
    FUZZ_CHECK(after == before);
    return;
  }
  if (!written || replaced.empty()) return;
  FUZZ_CHECK(after.has_value());
  const IniFile kept = IniFile::Load(backup);
  for (const auto& [key, value] : replaced) {
    FUZZ_CHECK(kept.Get(settings::kUserSection, key) == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::string_view rest = input.Rest();
  const std::size_t lineEnd = rest.find('\n');
  const std::string_view firstLine = rest.substr(0, lineEnd);
  const std::string_view settingsText =
      lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);

  StatementTable statement;
  SplitStatementBytes(firstLine, statement);
  const ExportLayout recognised = RecognizeLayout(statement);
  FUZZ_CHECK(LayoutPreset(recognised).empty() == (recognised == ExportLayout::Unknown));
  FUZZ_CHECK(LayoutName(recognised).empty() == (recognised == ExportLayout::Unknown));
  const ExportLayout layout = recognised != ExportLayout::Unknown
                                  ? recognised
                                  : kKnownLayouts[((flags >> 1) & 3) % kKnownLayouts.size()];
  const std::vector<PresetLine> preset = LayoutPreset(layout);

  const std::filesystem::path& path = SettingsPath();
  const SettingsFile settings(path);
  WriteBytes(path, settingsText);
  std::error_code ignored;  // no backup is as good as a removed one
  std::filesystem::remove(settings.BackupPath(), ignored);
  if ((flags & 1) != 0) WriteBytes(settings.BackupPath(), kEarlierBackup);
  const std::optional<std::string> backupBefore = ReadBytes(settings.BackupPath());
  const auto replaced = ReplacedValues(path, preset);

  const std::error_code why = settings.WriteUserSettings(preset);
  CheckBackup(settings.BackupPath(), backupBefore, replaced, !why);
  if (why) {
    FUZZ_CHECK(ReadBytes(path) == std::string(settingsText));
    return 0;
  }
  FUZZ_CHECK(!settings.CheckReadable());
  for (const auto& [key, value] : preset) {
    FUZZ_CHECK(settings.ReadUserSetting(key, "\x01") == value);
  }
  if (recognised != ExportLayout::Unknown) {
    FUZZ_CHECK(!MissingSettingsColumn(statement, settings.ReadUserSettings()));
  }

  const std::optional<std::string> written = ReadBytes(path);
  const std::optional<std::string> backupWritten = ReadBytes(settings.BackupPath());
  FUZZ_CHECK(!settings.WriteUserSettings(preset));
  FUZZ_CHECK(ReadBytes(path) == written);
  FUZZ_CHECK(ReadBytes(settings.BackupPath()) == backupWritten);
  return 0;
}
