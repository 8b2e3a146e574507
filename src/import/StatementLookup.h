#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "import/StatementTable.h"

// A column of the statement found by its field name: the first field name of row 0 equal to
// name, A-Z case aside; nothing when the table is empty or no name matches.
std::optional<std::size_t> FindStatementColumn(const StatementTable& table, std::string_view name);

// The field of data row dataRow in column. A missing column, a data row the table does not have,
// or a row too short for the column (a blank or cut-off line) give the empty text. The view
// stays valid while the table is unchanged.
inline std::string_view StatementField(const StatementTable& table,
                                       std::optional<std::size_t> column, int dataRow) {
  if (!column || dataRow < 0) return {};
  return table.Field(static_cast<std::size_t>(dataRow) + 1, *column);
}
