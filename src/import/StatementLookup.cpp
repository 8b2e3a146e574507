#include "import/StatementLookup.h"

#include "text/Text.h"

namespace {
const std::string kEmpty;
}

std::optional<std::size_t> FindStatementColumn(const StatementTable& table, std::string_view name) {
  if (table.empty()) return std::nullopt;
  const CMyStringArray& names = table.front();
  for (std::size_t column = 0; column < names.size(); ++column) {
    if (EqualsIgnoreCaseAZ(names[column], name)) return column;
  }
  return std::nullopt;
}

const std::string& StatementField(const StatementTable& table, std::optional<std::size_t> column,
                                  int dataRow) {
  if (!column || dataRow < 0) return kEmpty;
  std::size_t tableRow = static_cast<std::size_t>(dataRow) + 1;
  if (tableRow >= table.size()) return kEmpty;
  const CMyStringArray& fields = table[tableRow];
  return *column < fields.size() ? fields[*column] : kEmpty;
}
