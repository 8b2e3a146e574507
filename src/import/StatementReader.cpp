#include "import/StatementReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "text/Text.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kEndOfFile = '\x1A';
// Lines cut between two reports of the progress.
constexpr std::size_t kLinesPerProgressStep = 4096;
// Bytes read between two reports of the progress.
constexpr std::size_t kReadStep = std::size_t{1} << 16;
// A size the file system gives that is beyond any block the table could hold is not reserved.
constexpr std::uintmax_t kMaxReserve = std::numeric_limits<std::size_t>::max() / 2;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing when it cannot be opened or a read fails part-way. The bytes go
// straight into the block the table keeps: the file's size is known ahead, so it is not copied.
bool ReadAllBytes(const std::filesystem::path& path, TextBuffer& bytes, Progress* progress) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  bytes.resize(!error && size < kMaxReserve ? static_cast<std::size_t>(size) : 0);
  std::size_t read = 0;
  while (read < bytes.size()) {
    const std::size_t got =
        std::fread(bytes.data() + read, 1, std::min(kReadStep, bytes.size() - read), file.get());
    if (got == 0) break;
    read += got;
    if (progress) progress->Advance(read, bytes.size());
  }
  bytes.resize(read);
  // A file may hold more than its size said (or say 0, as some of /proc's do).
  char more[kReadStep];
  std::size_t got;
  while ((got = std::fread(more, 1, sizeof more, file.get())) > 0) {
    bytes.append(std::string_view(more, got));
    if (progress) progress->Advance(bytes.size(), bytes.capacity());
  }
  return !std::ferror(file.get());
}

// Each byte's UTF-8 form when read as Windows-1252.
struct Cp1252Utf8 {
  std::array<char, 3> bytes{};
  std::size_t length = 0;
};

const std::array<Cp1252Utf8, 256>& Cp1252Utf8Table() {
  static const std::array<Cp1252Utf8, 256> table = [] {
    std::array<Cp1252Utf8, 256> forms;
    for (std::size_t byte = 0; byte < forms.size(); ++byte) {
      std::string utf8;
      AppendCp1252(utf8, static_cast<unsigned char>(byte));
      forms[byte].length = utf8.copy(forms[byte].bytes.data(), forms[byte].bytes.size());
    }
    return forms;
  }();
  return table;
}

// Windows-1252 to UTF-8 where the text lies: the text grows to its UTF-8 length and is converted
// from its end backwards, so no byte is overwritten before it is read and no second copy is made.
void Cp1252ToUtf8InPlace(TextBuffer& text) {
  const std::array<Cp1252Utf8, 256>& table = Cp1252Utf8Table();
  std::size_t from = text.size();
  std::size_t to = 0;
  for (char c : text.view()) to += table[static_cast<unsigned char>(c)].length;
  text.resize(to);
  char* bytes = text.data();
  // Once both ends meet, all before them is plain ASCII, which stays as it is.
  while (to != from) {
    const Cp1252Utf8& utf8 = table[static_cast<unsigned char>(bytes[--from])];
    to -= utf8.length;
    std::memcpy(bytes + to, utf8.bytes.data(), utf8.length);
  }
}

// The statement's text, decoded where it lies, and where it begins in it: after a UTF-8
// byte-order mark, which is left in place rather than moving the whole text.
std::size_t Decode(TextBuffer& text) {
  const std::string_view bytes = text.view();
  text.resize(std::min(bytes.find(kEndOfFile), bytes.size()));
  if (!text.view().starts_with(kUtf8Bom)) {
    Cp1252ToUtf8InPlace(text);
    return 0;
  }
  const std::string_view utf8 = text.view().substr(kUtf8Bom.size());
  if (IsValidUtf8(utf8)) return kUtf8Bom.size();
  // A stray 8-bit byte must not put invalid UTF-8 into the table and on to the host. Rare: the
  // file's form goes before its mended copy is taken.
  const std::string mended = MixedUtf8Cp1252ToUtf8(utf8);
  text = TextBuffer();
  text = TextBuffer(mended);
  return 0;
}

// What ends a line: the line feed; in a text without one, the carriage return, with which old Mac
// programs end lines (read otherwise, such a file would be one line of field names and no row).
char LineEnd(std::string_view text) {
  const bool crOnly =
      text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos;
  return crOnly ? '\r' : '\n';
}

// The lines of a text, counted ahead so that the table's rows and fields are reserved once.
std::size_t CountLines(std::string_view text, char lineEnd) {
  std::size_t lines = 0;
  for (std::size_t at = text.find(lineEnd); at != std::string_view::npos;
       at = text.find(lineEnd, at + 1)) {
    ++lines;
  }
  return lines + 1;
}

// Cuts text from start on into rows of trimmed fields, as SplitStatementText says; the table
// takes the text and keeps the fields in its place.
bool SplitInPlace(TextBuffer text, std::size_t start, StatementTable& table,
                  Progress* progress = nullptr) {
  const std::string_view taken = table.BeginInPlace(std::move(text));
  const char lineEnd = LineEnd(taken.substr(std::min(start, taken.size())));
  bool reserved = false;
  while (start < taken.size()) {
    std::size_t end = taken.find(lineEnd, start);
    if (end == std::string_view::npos) end = taken.size();
    std::string_view line = taken.substr(start, end - start);
    if (end < taken.size() && line.ends_with('\r')) line.remove_suffix(1);
    table.AddRow();
    FieldReader fields(line, ',');
    std::string_view field;
    while (fields.Next(field)) {
      if (!table.AddFieldInPlace(TrimStatementField(field))) {
        table.clear();
        return false;
      }
    }
    if (fields.SawStrayQuote()) table.MarkStrayQuote();
    if (progress && table.size() % kLinesPerProgressStep == 0) progress->Advance(end, taken.size());
    if (!reserved) {
      // The field names' line gives the fields of a row, unless that would claim more than the
      // text could hold (a field takes at least a separator and, in practice, some text).
      const std::size_t lines = CountLines(taken.substr(end), lineEnd);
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
  TextBuffer text;
  SilentProgress silent;
  // Reading the bytes is the first half of the progress, cutting them the second.
  ProgressPart reading(progress ? *progress : silent, 0, ProgressPart::kWhole / 2);
  if (!ReadAllBytes(path, text, &reading)) return StatementReadResult::CannotOpen;
  const std::size_t start = Decode(text);
  ProgressPart cutting(progress ? *progress : silent, ProgressPart::kWhole / 2,
                       ProgressPart::kWhole);
  if (!SplitInPlace(std::move(text), start, table, &cutting)) {
    return StatementReadResult::CannotOpen;
  }
  return StatementReadResult::Read;
}

std::string DecodeStatementBytes(std::string bytes) {
  TextBuffer text(bytes);
  bytes = std::string();
  const std::size_t start = Decode(text);
  return std::string(text.view().substr(start));
}

void SplitStatementBytes(std::string_view bytes, StatementTable& table) {
  TextBuffer text(bytes);
  const std::size_t start = Decode(text);
  SplitInPlace(std::move(text), start, table);
}

bool SplitStatementText(std::string_view text, StatementTable& table) {
  return SplitInPlace(TextBuffer(text), 0, table);
}
