/*
 * Compares the name with row 0's fields from the left, so the leftmost of duplicates wins.
 */
#include "import/StatementLookup.h"

#include "text/Text.h"

std::optional<std::size_t> FindStatementColumn(const StatementTable& table, std::string_view name) {
  for (std::size_t column = 0; column < table.FieldCount(0); ++column) {
    if (EqualsIgnoreCaseAZ(table.Field(0, column), name)) return column;
  }
  return std::nullopt;
}
