// The statement reader on any file content: every line becomes a row (a file without line feeds
// ends its lines at carriage returns), the fields are UTF-8 and trimmed, and nothing after the
// end-of-file byte is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "import/StatementReader.h"
#include "text/Text.h"

namespace {

// Rows the reader must make of the file: one per line end, and one for a last line without it.
// Lines end at line feeds; in a file without any, at carriage returns.
std::size_t ExpectedRows(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const char lineEnd = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
  const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), lineEnd));
  return ends + (!bytes.empty() && bytes.back() != lineEnd ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StatementTable table;
  SplitStatementBytes(bytes, table);

  FUZZ_CHECK(table.size() == ExpectedRows(bytes));
  for (std::size_t row = 0; row < table.size(); ++row) {
    for (std::size_t column = 0; column < table.FieldCount(row); ++column) {
      const std::string_view field = table.Field(row, column);
      FUZZ_CHECK(IsValidUtf8(field));
      FUZZ_CHECK(TrimStatementField(field) == field);
      FUZZ_CHECK(field.find('\n') == std::string_view::npos);
      FUZZ_CHECK(field.find('\x1A') == std::string_view::npos);
    }
  }
  return 0;
}
