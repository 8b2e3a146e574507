// The INI reader and writer on any file content: read, write one key, read again. The key written
// reads back as written and no other key of any section changes. The first input byte chooses
// which section, key and value are written; the rest is the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "config/IniFile.h"
#include "text/Text.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct Write {
  std::string_view value;
  std::string_view readBack;  // what the readers make of the value
};

// Values as users and the module write them, with what a read gives back.
constexpr std::array<Write, 8> kWrites = {{
    {"Wert", "Wert"},
    {"", ""},
    {"  Blanks  ", "Blanks"},
    {"\"in Anführungszeichen\"", "in Anführungszeichen"},
    {"'einfach'", "einfach"},
    {"Konto=8400;Text", "Konto=8400;Text"},
    {"\"", "\""},
    {"Größe ÄÖÜ €", "Größe ÄÖÜ €"},
}};

// Names that may be sections of the file: the text of every line that starts with '['. A name
// that is none only gives no entries, so being generous here costs nothing.
std::vector<std::string> SectionCandidates(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const std::size_t feed = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimProfileSpace(text.substr(0, feed));
    if (line.starts_with('[')) {
      const std::string_view inside = line.substr(1);
      names.emplace_back(TrimProfileSpace(inside.substr(0, inside.find(']'))));
    }
    text.remove_prefix(std::min(feed + 1, text.size()));
  }
  return names;
}

Entries WithoutKey(Entries entries, std::string_view key) {
  std::erase_if(entries, [&](const auto& entry) { return EqualsIgnoreCaseAZ(entry.first, key); });
  return entries;
}

// Get and SectionEntries agree: Get finds the first line of each key.
void CheckGetAgrees(const IniFile& file, const std::string& section, const Entries& entries) {
  std::map<std::string, std::string> first;
  for (const auto& [key, value] : entries) {
    FUZZ_CHECK(IsValidUtf8(key) && IsValidUtf8(value));
    first.try_emplace(LowerAZ(key), value);
  }
  for (const auto& [key, value] : first) FUZZ_CHECK(file.Get(section, key) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  IniFile file = IniFile::Parse(bytes);
  const std::string text = file.ToText();
  // Untouched, every file comes back byte for byte, whatever its encoding.
  FUZZ_CHECK(text == bytes);
  FUZZ_CHECK(file.IsText() == IsIniText(bytes));

  // The reader decodes names (a byte that is not UTF-8 reads as Windows-1252): so must the guess.
  const std::vector<std::string> sections = SectionCandidates(MixedUtf8Cp1252ToUtf8(text));
  std::vector<Entries> before;
  for (const std::string& section : sections) {
    before.push_back(file.SectionEntries(section));
    CheckGetAgrees(file, section, before.back());
  }

  // An existing section and key, or new ones.
  const std::size_t sectionPick = choice & 0x0F;
  const std::string section = sectionPick < sections.size() ? sections[sectionPick] : "Abschnitt";
  const Entries sectionEntries = file.SectionEntries(section);
  const std::size_t keyPick = (choice >> 4) & 0x07;
  const std::string key =
      keyPick < sectionEntries.size() ? sectionEntries[keyPick].first : "Schlüssel";
  const Write& write = kWrites[(choice >> 4 ^ choice) % kWrites.size()];

  FUZZ_CHECK(!file.Set(section, key, "mit\nUmbruch"));
  FUZZ_CHECK(file.ToText() == text);
  if (!file.Set(section, key, write.value)) {
    FUZZ_CHECK(file.ToText() == text);  // a refused write changes nothing
    return 0;
  }
  const IniFile reread = IniFile::Parse(file.ToText());
  FUZZ_CHECK(reread.Get(section, key) == std::optional<std::string>(write.readBack));
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Entries after = reread.SectionEntries(sections[i]);
    if (EqualsIgnoreCaseAZ(sections[i], section)) {
      FUZZ_CHECK(WithoutKey(after, key) == WithoutKey(before[i], key));
    } else {
      FUZZ_CHECK(after == before[i]);
    }
  }
  return 0;
}
