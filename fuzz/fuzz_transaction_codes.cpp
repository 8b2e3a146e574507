// The transaction codes of a statement, written out from any table of cells and read back: the
// codes are the trimmed cells of the first column named "Transaktionscode" (A-Z case aside), one
// per data row in row order, the empty text for a row too short for it, and none at all when no
// column has the name or the statement has no data row.
//
// The input makes the table: a byte that places the code column (or leaves it out) and one that
// sets the case of its name, then the other field names and the data rows as texts. Every cell
// is written quoted, in UTF-8 after a byte-order mark, so that the reader returns it as it is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "import/StatementLookup.h"
#include "import/StatementProfile.h"
#include "import/StatementReader.h"
#include "text/Text.h"

namespace {

using Row = std::vector<std::string>;

// The code column's name in every known layout.
constexpr std::string_view kTransactionCodeColumn = "Transaktionscode";

// A cell's text as the reader can return it: UTF-8, and no line feed or end-of-file byte, which
// end a line or the file whether quoted or not.
std::string CellText(std::string_view bytes) {
  std::string text = MixedUtf8Cp1252ToUtf8(bytes);
  std::erase(text, '\n');
  std::erase(text, '\x1A');
  return text;
}

std::string QuotedLine(const Row& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += '"';
    for (char c : cells[i]) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

std::string CodeColumnName(std::uint8_t caseBits) {
  std::string name(kTransactionCodeColumn);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (caseBits & (1u << (i % 8))) name[i] = static_cast<char>(name[i] ^ 0x20);  // letters only
  }
  return name;
}

std::optional<std::size_t> CodeColumn(const Row& header) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (LowerAZ(TrimStatementField(header[i])) == LowerAZ(kTransactionCodeColumn)) return i;
  }
  return std::nullopt;
}

std::vector<std::string> ExpectedCodes(const Row& header, const std::vector<Row>& rows) {
  const std::optional<std::size_t> column = CodeColumn(header);
  if (!column || rows.empty()) return {};
  std::vector<std::string> codes;
  for (const Row& row : rows)
    codes.emplace_back(*column < row.size() ? TrimStatementField(row[*column]) : "");
  return codes;
}

// Each data row's code as the import reads it: the field of the column in the code's role.
std::vector<std::string> CodesRead(const StatementTable& table) {
  const std::optional<std::size_t> column = StatementColumns(table).Of(ColumnRole::TransactionCode);
  if (!column || table.size() < 2) return {};
  std::vector<std::string> codes;
  for (std::size_t row = 0; row + 1 < table.size(); ++row) {
    codes.emplace_back(StatementField(table, column, static_cast<int>(row)));
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t placing = input.Byte();
  const std::uint8_t caseBits = input.Byte();
  const std::uint8_t layout = input.Byte();

  Row header;
  for (int i = layout % 5; i > 0; --i) header.push_back(CellText(input.Text()));
  if (placing & 0x80) {
    const std::size_t at = std::min<std::size_t>(placing & 0x07, header.size());
    header.insert(header.begin() + std::ptrdiff_t(at), CodeColumnName(caseBits));
  }
  std::vector<Row> rows;
  while (!input.Empty()) {
    Row& row = rows.emplace_back();
    for (int i = input.Byte() % 8; i > 0; --i) row.push_back(CellText(input.Text()));
  }

  const std::string lineEnd = (layout & 0x10) ? "\r\n" : "\n";
  std::string statement = "\xEF\xBB\xBF" + QuotedLine(header);
  for (const Row& row : rows) statement += lineEnd + QuotedLine(row);
  // Without a last line feed, a last blank line would be no line at all.
  const bool lastLineBlank = rows.empty() ? header.empty() : rows.back().empty();
  if ((layout & 0x20) || lastLineBlank) statement += lineEnd;

  StatementTable table;
  SplitStatementBytes(statement, table);
  FUZZ_CHECK(table.size() == rows.size() + 1);
  FUZZ_CHECK(CodesRead(table) == ExpectedCodes(header, rows));
  return 0;
}
