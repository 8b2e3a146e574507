// The INI reader and writer on any file content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "config/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniFile file = IniFile::Parse(bytes);
  // Untouched, every file comes back byte for byte, whatever its encoding.
  FUZZ_CHECK(file.ToText() == bytes);
  FUZZ_CHECK(file.IsText() == IsIniText(bytes));

  const std::optional<std::string> otherBefore = file.Get("Andere", "k");
  FUZZ_CHECK(file.Set("Abschnitt", "Schlüssel", "Wert"));
  FUZZ_CHECK(!file.Set("Abschnitt", "Schlüssel", "mit\nUmbruch"));
  IniFile reread = IniFile::Parse(file.ToText());
  FUZZ_CHECK(reread.Get("abschnitt", "Schlüssel") == std::optional<std::string>("Wert"));
  FUZZ_CHECK(reread.Get("Andere", "k") == otherBefore);
  return 0;
}
