/*
 * Resolves the column names once, on construction, and builds a row's text from the statement's
 * fields each time it is asked for.
 */
#include "import/BookingTexts.h"

#include <cstring>

#include "import/StatementLookup.h"
#include "text/Fields.h"

BookingTexts::BookingTexts(const StatementTable& statement, std::string_view columnNames)
    : statement_(statement) {
  for (const std::string& name : SplitFields(columnNames, '|')) {
    columns_.push_back(FindStatementColumn(statement, name));
  }
}

std::string BookingTexts::Text(int dataRow) const {
  std::string text;
  Text(static_cast<std::uint32_t>(dataRow), text);
  return text;
}

void BookingTexts::Text(std::uint32_t dataRow, std::string& out) const {
  const auto row = static_cast<int>(dataRow);
  std::size_t length = columns_.size();
  for (const std::optional<std::size_t>& column : columns_) {
    length += StatementField(statement_, column, row).size();
  }
  // Sized once and copied into: appending field by field costs more than the copying.
  out.resize(length);
  // Fields "Miete" and "Mai" give a length of 2 + 5 + 3 = 10 and the text "Miete Mai ", last blank
  // included.
  char* at = out.data();
  for (const std::optional<std::size_t>& column : columns_) {
    const std::string_view field = StatementField(statement_, column, row);
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!field.empty()) std::memcpy(at, field.data(), field.size());
    at += field.size();
    *at++ = ' ';
  }
}
