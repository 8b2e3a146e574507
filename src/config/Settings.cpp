#include "config/Settings.h"

#include <system_error>
#include <utility>
#include <vector>

#include "config/TextFile.h"
#include "text/Text.h"

namespace fs = std::filesystem;
using namespace settings;

namespace {

// The twelve user keys with the values a new file gets, in file order.
const std::vector<std::pair<std::string_view, std::string_view>> kUserDefaults = {
    {kDateColumn, kDefaultDateColumn},         {kGrossColumn, kDefaultGrossColumn},
    {kFeeColumn, kDefaultFeeColumn},           {kBookingTextColumns, kDefaultBookingTextColumns},
    {kSplitFeeText, kDefaultSplitFeeText},     {kSplitRevenueText, kDefaultSplitRevenueText},
    {kCaseTransferIn, kDefaultCaseTransferIn}, {kCaseTransferOut, kDefaultCaseTransferOut},
    {kCasePurchase, kDefaultCasePurchase},     {kCaseSale, kDefaultCaseSale},
    {kDebtorFieldMap, kDefaultDebtorFieldMap}, {kDebtorDefaults, kDefaultDebtorDefaults},
};

// A file holding neither section is not one this module wrote or reads as meant.
constexpr std::array<std::string_view, 2> kOwnSections = {kUserSection, kExitSection};

// The two debtor lists are read into a buffer of 10000 characters, every other key into 1000.
std::size_t UserKeyLimit(std::string_view key) {
  bool debtorKey =
      EqualsIgnoreCaseAZ(key, kDebtorFieldMap) || EqualsIgnoreCaseAZ(key, kDebtorDefaults);
  return debtorKey ? kLongValueChars : kValueChars;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The values a preset replaces, kept for the user in a file of their own. Only the first backup
// is written: it holds the user's values from before any preset, which a later preset (or one
// written at the same moment by another run) would replace with a preset's.
std::error_code KeepFirstBackup(
    const fs::path& backup, const std::vector<std::pair<std::string_view, std::string>>& values) {
  if (Exists(backup)) return {};
  IniFile file = IniFile::Parse("");
  for (const auto& [key, value] : values) {
    if (!file.Set(kUserSection, key, value))
      return std::make_error_code(std::errc::invalid_argument);
  }
  std::error_code error;
  if (CreateFileAtomically(backup, file.ToText(), error) || error == std::errc::file_exists) {
    return {};
  }
  return error;
}

}  // namespace

void SettingsFile::WriteDefaultSettings() const {
  if (Exists(path_)) return;
  // A failure leaves the readers' defaults; a symbolic link to nothing stays one.
  TryWriteIniStrings(path_, kUserSection, kUserDefaults, kOwnSections);
}

ExitValues SettingsFile::LoadSavedSettings() const {
  const IniFile file = IniFile::Load(path_);
  const ExitValues defaults;
  ExitValues values;
  values.paypalAccount =
      file.Get(kExitSection, kPaypalAccount, defaults.paypalAccount, kValueChars);
  values.transitAccount =
      file.Get(kExitSection, kTransitAccount, defaults.transitAccount, kValueChars);
  values.feeAccount = file.Get(kExitSection, kFeeAccount, defaults.feeAccount, kValueChars);
  values.lastRange = file.Get(kExitSection, kLastRange, "", kValueChars);
  values.lastImportFile = file.Get(kExitSection, kLastImportFile, "", kValueChars);
  // A statement that has gone since the last run is not loaded at start-up.
  if (!Exists(values.lastImportFile)) values.lastImportFile.clear();
  return values;
}

std::error_code SettingsFile::SaveSettings(const ExitValues& values) const {
  // Writing into a file that did not read as meant would store the misreading for good, and
  // another file in this one's place would get the module's section.
  return TryWriteIniStrings(path_, kExitSection,
                            {{kPaypalAccount, values.paypalAccount},
                             {kTransitAccount, values.transitAccount},
                             {kFeeAccount, values.feeAccount},
                             {kLastRange, values.lastRange},
                             {kLastImportFile, values.lastImportFile}},
                            kOwnSections);
}

std::error_code SettingsFile::CheckReadable() const {
  // The same verdict as SaveSettings', so that the exit need not say it again.
  return CheckOwnIniFile(path_, kOwnSections);
}

std::string SettingsFile::ReadUserSetting(std::string_view key, std::string_view fallback) const {
  return ReadIniString(path_, kUserSection, key, fallback, UserKeyLimit(key));
}

UserSettings SettingsFile::ReadUserSettings() const {
  const IniFile file = IniFile::Load(path_);
  auto read = [&file](std::string_view key, std::string_view fallback) {
    return file.Get(kUserSection, key, fallback, UserKeyLimit(key));
  };
  UserSettings user;
  user.dateColumn = read(kDateColumn, kDefaultDateColumn);
  user.grossColumn = read(kGrossColumn, kDefaultGrossColumn);
  user.feeColumn = read(kFeeColumn, kDefaultFeeColumn);
  user.bookingTextColumns = read(kBookingTextColumns, kDefaultBookingTextColumns);
  user.splitFeeText = read(kSplitFeeText, kDefaultSplitFeeText);
  user.splitRevenueText = read(kSplitRevenueText, kDefaultSplitRevenueText);
  for (const CaseListKey& list : kCaseLists) {
    user.caseCriteria.emplace(list.key, read(list.key, list.marker));
  }
  user.extendedCasePatterns = EqualsIgnoreCaseAZ(
      read(kExtendedCasePatterns, kDefaultExtendedCasePatterns), kExtendedCasePatternsOn);
  user.debtorFieldMap = read(kDebtorFieldMap, kDefaultDebtorFieldMap);
  user.debtorDefaults = read(kDebtorDefaults, kDefaultDebtorDefaults);
  user.balanceColumn = read(kBalanceColumn, kDefaultBalanceColumn);
  user.linkColumn = read(kLinkColumn, kDefaultLinkColumn);
  user.conversionTypes = read(kConversionTypes, kDefaultConversionTypes);
  user.releaseTypes = read(kReleaseTypes, kDefaultReleaseTypes);
  user.reversalTypes = read(kReversalTypes, kDefaultReversalTypes);
  return user;
}

std::string_view UserSettings::CaseCriteria(std::string_view key) const {
  const auto found = caseCriteria.find(key);
  return found == caseCriteria.end() ? std::string_view() : std::string_view(found->second);
}

std::filesystem::path SettingsFile::BackupPath() const {
  fs::path backup = path_;
  backup += ".bak";
  return backup;
}

std::error_code SettingsFile::WriteUserSettings(
    const std::vector<std::pair<std::string_view, std::string>>& lines) const {
  if (std::error_code unreadable = CheckReadable()) return unreadable;
  const IniFile file = IniFile::Load(path_);
  std::vector<std::pair<std::string_view, std::string>> replaced;
  for (const auto& [key, value] : lines) {
    std::optional<std::string> old = file.Get(kUserSection, key);
    if (old && *old != value) replaced.emplace_back(key, std::move(*old));
  }
  if (!replaced.empty()) {
    if (std::error_code ec = KeepFirstBackup(BackupPath(), replaced)) return ec;
  }
  const std::vector<std::pair<std::string_view, std::string_view>> values(lines.begin(),
                                                                          lines.end());
  return TryWriteIniStrings(path_, kUserSection, values, kOwnSections);
}

bool SettingsFile::ResetToDefaults() const {
  // Deleting removes files only, and fails when there is none.
  std::error_code ec;
  bool deleted = !fs::is_directory(path_, ec) && fs::remove(path_, ec);
  if (!deleted) return false;
  WriteDefaultSettings();
  return true;
}
