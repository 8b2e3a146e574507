#include "import/StatementReader.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "text/Text.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kEndOfFile = '\x1A';

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing when it cannot be opened or a read fails part-way.
bool ReadAllBytes(const std::filesystem::path& path, std::string& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  return !std::ferror(file.get());
}

// Trims a field in place with the statement's white-space set.
void TrimInPlace(std::string& field) {
  std::string_view trimmed = TrimStatementField(field);
  if (trimmed.size() == field.size()) return;
  std::size_t start = static_cast<std::size_t>(trimmed.data() - field.data());
  field.erase(start + trimmed.size());
  field.erase(0, start);
}

}  // namespace

StatementReadResult ReadStatementTable(const std::filesystem::path& path, StatementTable& table) {
  table.clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return StatementReadResult::Missing;
  // A folder, a pipe or a device is no statement; opening a pipe could also block for ever.
  if (!std::filesystem::is_regular_file(path, error)) return StatementReadResult::CannotOpen;
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return StatementReadResult::CannotOpen;
  SplitStatementBytes(bytes, table);
  return StatementReadResult::Read;
}

void SplitStatementBytes(std::string_view bytes, StatementTable& table) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  if (bytes.starts_with(kUtf8Bom)) {
    bytes.remove_prefix(kUtf8Bom.size());
    if (IsValidUtf8(bytes)) {
      SplitStatementText(bytes, table);  // UTF-8 already: no copy
    } else {
      // A stray 8-bit byte must not put invalid UTF-8 into the table and on to the host.
      SplitStatementText(Utf8OrCp1252ToUtf8(bytes), table);
    }
  } else {
    SplitStatementText(Cp1252ToUtf8(bytes), table);
  }
}

void SplitStatementText(std::string_view text, StatementTable& table) {
  table.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
    // Rows mostly have as many fields as the header: one allocation of the right size.
    std::size_t expectedFields = table.empty() ? 0 : table.front().size();
    CMyStringArray& row = table.emplace_back();
    row.reserve(expectedFields);
    SplitFields(line, row, ',');
    for (std::string& field : row) TrimInPlace(field);
    start = end + 1;
  }
}
