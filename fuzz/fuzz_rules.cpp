// The rules loader on any rules file: the list runs from rule 1 without a gap, in text order,
// each entry is the line a single lookup of its number reads, and the split rules answer for
// any booking text with a listed rule or none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "FuzzCheck.h"
#include "config/IniFile.h"
#include "config/Rules.h"
#include "import/SupplementRules.h"
#include "text/Text.h"

namespace {

// The loader reads a file, so each input is written to one of this process's own. The path and
// the removal are one object: a separate remover made before the path's first use would outlive
// it and read a destroyed path at exit.
class RulesFileAtHand {
 public:
  RulesFileAtHand() {
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    if (std::filesystem::is_directory("/dev/shm")) folder = "/dev/shm";
    path_ = folder / ("brisolux-fuzz-rules-" + std::to_string(getpid()) + ".ini");
  }
  ~RulesFileAtHand() {
    std::error_code ignored;  // nothing left to report to at exit
    std::filesystem::remove(path_, ignored);
  }
  RulesFileAtHand(const RulesFileAtHand&) = delete;
  RulesFileAtHand& operator=(const RulesFileAtHand&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& RulesPath() {
  static const RulesFileAtHand file;
  return file.Path();
}

int NumberOf(std::string_view entry) {
  return ReadDecimalInt(entry.substr(0, entry.find('|')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(RulesPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
  }
  const RulesFile rules(RulesPath());
  const std::vector<std::string> entries = rules.LoadRules();

  FUZZ_CHECK(std::is_sorted(entries.begin(), entries.end()));
  std::set<int> numbers;
  for (const std::string& entry : entries) {
    FUZZ_CHECK(IsValidUtf8(entry));
    const std::size_t bar = entry.find('|');
    FUZZ_CHECK(bar != std::string::npos && bar >= 2);
    const int number = NumberOf(entry);
    FUZZ_CHECK(TwoDigits(number) == entry.substr(0, bar));
    numbers.insert(number);
    const std::string line = entry.substr(bar + 1);
    FUZZ_CHECK(!line.empty() && CountCodePoints(line) <= kValueChars);
    FUZZ_CHECK(rules.ReadRuleLine(number) == line);
  }
  // Rules 1 to n, each once.
  FUZZ_CHECK(numbers.size() == entries.size());
  FUZZ_CHECK(entries.empty() ||
             (*numbers.begin() == 1 && *numbers.rbegin() == int(numbers.size())));
  if (!entries.empty() && rules.ReadRuleLine(1) != "###") FUZZ_CHECK(rules.HasRuleOne());

  const SupplementRules split(entries);
  for (const std::string& entry : entries) {
    const int number = NumberOf(entry);
    FUZZ_CHECK(split.RuleLine(number) == entry.substr(entry.find('|') + 1));
    const std::string line = entry.substr(entry.find('|') + 1);
    const int found = split.LookupRule("kauf", line);
    FUZZ_CHECK(found >= 0 && found <= int(entries.size()));
    split.ApplyPurchaseRules(line);
    split.ApplySalesRules(line);
  }
  return 0;
}
