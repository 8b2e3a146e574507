#include "import/StatementReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "text/Text.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kEndOfFile = '\x1A';
// Lines cut between two reports of the progress.
constexpr std::size_t kLinesPerProgressStep = 4096;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing when it cannot be opened or a read fails part-way.
bool ReadAllBytes(const std::filesystem::path& path, std::string& bytes, Progress* progress) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  // Growing the text as it fills would hold two copies of a large file for a moment.
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size < bytes.max_size()) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, got);
    if (progress) progress->Advance(bytes.size(), bytes.capacity());
  }
  return !std::ferror(file.get());
}

// Whether a line holds a quotation mark that the field cutting (FieldReader) does not take as a
// protected field's mark: one inside a field that does not begin with it, a protected field that
// is never closed, or a closing mark followed by anything but the separator (the cutting drops
// that character).
bool HasStrayQuote(std::string_view line, char separator) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] != '"') {
      std::size_t end = std::min(line.find(separator, pos), line.size());
      if (line.substr(pos, end - pos).find('"') != std::string_view::npos) return true;
      pos = end + 1;
      continue;
    }
    std::size_t mark = line.find('"', pos + 1);
    while (mark != std::string_view::npos && mark + 1 < line.size() && line[mark + 1] == '"') {
      mark = line.find('"', mark + 2);
    }
    if (mark == std::string_view::npos) return true;
    const std::size_t after = mark + 1;
    if (after == line.size()) return false;
    if (line[after] == separator) {
      pos = after + 1;
      continue;
    }
    // The cutting drops the one character after the mark: harmless only when it ends the line
    // and is white space, which trimming would drop anyway (a final line's carriage return).
    const std::string_view dropped = line.substr(after);
    return Utf8CharLength(line, after) != dropped.size() || !TrimStatementField(dropped).empty();
  }
  return false;
}

// The statement's text and where it begins in it: after a UTF-8 byte-order mark, which is left in
// place rather than moving the whole text.
struct DecodedText {
  std::string text;
  std::size_t start = 0;
};

DecodedText Decode(std::string bytes) {
  bytes.erase(std::min(bytes.find(kEndOfFile), bytes.size()));
  if (!bytes.starts_with(kUtf8Bom)) return {Cp1252ToUtf8(bytes), 0};
  const std::string_view text = std::string_view(bytes).substr(kUtf8Bom.size());
  if (IsValidUtf8(text)) return {std::move(bytes), kUtf8Bom.size()};  // UTF-8 already
  // A stray 8-bit byte must not put invalid UTF-8 into the table and on to the host.
  return {MixedUtf8Cp1252ToUtf8(text), 0};
}

// The lines of a text, counted ahead so that the table's rows and fields are reserved once.
std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    ++lines;
  }
  return lines + 1;
}

// Cuts text from start on into rows of trimmed fields, as SplitStatementText says; the table
// takes the text and keeps the fields in its place.
bool SplitInPlace(std::string text, std::size_t start, StatementTable& table,
                  Progress* progress = nullptr) {
  const std::string_view taken = table.BeginInPlace(std::move(text));
  bool reserved = false;
  while (start < taken.size()) {
    std::size_t end = taken.find('\n', start);
    if (end == std::string_view::npos) end = taken.size();
    std::string_view line = taken.substr(start, end - start);
    if (end < taken.size() && line.ends_with('\r')) line.remove_suffix(1);
    // Read before the fields move down over the line's beginning.
    const bool strayQuote = HasStrayQuote(line, ',');
    table.AddRow();
    FieldReader fields(line, ',');
    std::string_view field;
    while (fields.Next(field)) {
      if (!table.AddFieldInPlace(TrimStatementField(field))) {
        table.clear();
        return false;
      }
    }
    if (strayQuote) table.MarkStrayQuote();
    if (progress && table.size() % kLinesPerProgressStep == 0) progress->Advance(end, taken.size());
    if (!reserved) {
      // The field names' line gives the fields of a row, unless that would claim more than the
      // text could hold (a field takes at least a separator and, in practice, some text).
      const std::size_t lines = CountLines(taken.substr(end));
      const std::size_t allFields = lines * table.FieldCount(0);
      table.ReserveFields(lines + 1, allFields <= taken.size() / 2 ? allFields : 0);
      reserved = true;
    }
    start = end + 1;
  }
  table.EndInPlace();
  return true;
}

}  // namespace

StatementReadResult ReadStatementTable(const std::filesystem::path& path, StatementTable& table,
                                       Progress* progress) {
  table.clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return StatementReadResult::Missing;
  // A folder, a pipe or a device is no statement; opening a pipe could also block for ever.
  if (!std::filesystem::is_regular_file(path, error)) return StatementReadResult::CannotOpen;
  std::string bytes;
  SilentProgress silent;
  // Reading the bytes is the first half of the progress, cutting them the second.
  ProgressPart reading(progress ? *progress : silent, 0, ProgressPart::kWhole / 2);
  if (!ReadAllBytes(path, bytes, &reading)) return StatementReadResult::CannotOpen;
  // The 8-bit form is freed at once: it can be large. A UTF-8 file is cut where it lies.
  DecodedText decoded = Decode(std::move(bytes));
  ProgressPart cutting(progress ? *progress : silent, ProgressPart::kWhole / 2,
                       ProgressPart::kWhole);
  if (!SplitInPlace(std::move(decoded.text), decoded.start, table, &cutting)) {
    return StatementReadResult::CannotOpen;
  }
  return StatementReadResult::Read;
}

std::string DecodeStatementBytes(std::string bytes) {
  DecodedText decoded = Decode(std::move(bytes));
  decoded.text.erase(0, decoded.start);
  return std::move(decoded.text);
}

void SplitStatementBytes(std::string_view bytes, StatementTable& table) {
  DecodedText decoded = Decode(std::string(bytes));
  SplitInPlace(std::move(decoded.text), decoded.start, table);
}

bool SplitStatementText(std::string_view text, StatementTable& table) {
  return SplitInPlace(std::string(text), 0, table);
}
