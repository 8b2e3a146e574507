#pragma once

#include <string>

#include "kit/CellTable.h"

// The cells of one import-table row that posting reads, as the table shows them (after the
// user's edits). Copies: the table holds its texts packed, with no string to point into.
struct PostingRow {
  std::string caseKind, debit, credit, feeAccount, date, gross, fee, bookingText;
};

PostingRow ReadPostingRow(const CellTable& table, int row);
