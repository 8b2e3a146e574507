/*
 * Copies the transaction code of each data row in row order, so a table of a header and three rows
 * gives three codes, and one without that column gives none.
 */
#include "import/TransactionCodes.h"

#include "import/StatementLookup.h"

std::vector<std::string> TransactionCodes(const StatementTable& statement) {
  const auto column = FindStatementColumn(statement, kTransactionCodeColumn);
  if (!column || statement.size() < 2) return {};
  const int dataRows = static_cast<int>(statement.size()) - 1;
  std::vector<std::string> codes;
  codes.reserve(static_cast<std::size_t>(dataRows));
  for (int row = 0; row < dataRows; ++row)
    codes.emplace_back(StatementField(statement, column, row));
  return codes;
}
