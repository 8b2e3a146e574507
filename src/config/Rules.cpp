#include "config/Rules.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <unordered_map>

#include "config/IniFile.h"
#include "text/Text.h"

namespace fs = std::filesystem;

namespace {

// What a missing rule 1 reads as; a rule 1 that reads "###" counts as missing too.
constexpr std::string_view kMissingMarker = "###";

// A file without the rules section is not one this module wrote or reads as meant.
constexpr std::array<std::string_view, 1> kOwnSections = {rules::kSection};

}  // namespace

bool RulesFile::CreateIfMissing() const {
  std::error_code ec;
  if (fs::exists(path_, ec)) return false;
  return !WriteDefaultRules();
}

bool RulesFile::HasRuleOne() const {
  return ReadIniString(path_, rules::kSection, "1", kMissingMarker, kValueChars) != kMissingMarker;
}

std::error_code RulesFile::WriteDefaultRules() const {
  return TryWriteIniStrings(path_, rules::kSection, {{"1", "kauf|3400|"}, {"2", "verkauf|8400|"}},
                            kOwnSections);
}

std::error_code RulesFile::CheckReadable() const {
  return CheckOwnIniFile(path_, kOwnSections);
}

std::vector<std::string> RulesFile::LoadRules() const {
  // One read of the file; the first line of each key counts, as a single lookup would find it.
  std::unordered_map<std::string, std::string> lines;
  for (auto& [key, value] : IniFile::Load(path_).SectionEntries(rules::kSection)) {
    lines.try_emplace(LowerAZ(key), std::string(CutToCodePoints(value, kValueChars)));
  }
  std::vector<std::string> entries;
  for (int number = 1;; ++number) {
    auto found = lines.find(std::to_string(number));
    if (found == lines.end() || found->second.empty()) break;
    entries.push_back(TwoDigits(number) + "|" + found->second);
  }
  // Text order, byte by byte: rule 100 ("100|") sorts between rule 9 ("09|") and rule 10. No two
  // entries are equal, their numbers differ before the first '|'.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string RulesFile::ReadRuleLine(int number) const {
  return ReadIniString(path_, rules::kSection, std::to_string(number), "", kValueChars);
}
