#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/StatementTable.h"

// The statement's column with each row's unique key: the host remembers it for every posted row,
// so that a row loaded again is recognised.
inline constexpr std::string_view kTransactionCodeColumn = "Transaktionscode";

// Each data row's transaction code, in row order; nothing at all when the statement has no such
// column.
std::vector<std::string> TransactionCodes(const StatementTable& statement);
