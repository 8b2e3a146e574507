// SplitFields on any text with either separator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/Fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? '|' : ',';
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CMyStringArray fields = SplitFields(text, separator);

  std::size_t total = 0;
  for (const std::string& field : fields) total += field.size();
  FUZZ_CHECK(total <= text.size());
  FUZZ_CHECK(fields.size() <= text.size());

  // Without quotation marks the fields are the text cut at every separator, less one at the end.
  if (text.find('"') == std::string_view::npos) {
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) joined += separator;
      joined += fields[i];
    }
    std::string_view expected = text;
    if (!expected.empty() && expected.back() == separator) expected.remove_suffix(1);
    FUZZ_CHECK(joined == expected);
  }
  return 0;
}
