#pragma once

#include <string>

#include "import/CaseKind.h"

// What posting reads of one import-table row: its case and its entries as the row shows them
// (after the user's edits).
struct PostingRow {
  CaseKind kind = CaseKind::None;
  std::string debit, credit, feeAccount, date, gross, fee, bookingText;
};
