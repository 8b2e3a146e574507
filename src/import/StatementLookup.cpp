#include "import/StatementLookup.h"

#include "text/Text.h"

std::optional<std::size_t> FindStatementColumn(const StatementTable& table, std::string_view name) {
  for (std::size_t column = 0; column < table.FieldCount(0); ++column) {
    if (EqualsIgnoreCaseAZ(table.Field(0, column), name)) return column;
  }
  return std::nullopt;
}

std::string_view StatementField(const StatementTable& table, std::optional<std::size_t> column,
                                int dataRow) {
  if (!column || dataRow < 0) return {};
  return table.Field(static_cast<std::size_t>(dataRow) + 1, *column);
}
