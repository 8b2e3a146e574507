#pragma once

#include <string_view>

#include "kit/CellTable.h"

// The cells of one import-table row that posting reads, as the table shows them (after the
// user's edits). The views live as long as the table's cells stay unchanged.
struct PostingRow {
  std::string_view caseKind, debit, credit, feeAccount, date, gross, fee, bookingText;
};

PostingRow ReadPostingRow(const CellTable& table, int row);
