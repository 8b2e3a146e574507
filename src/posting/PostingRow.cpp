/*
 * Copies the cells posting needs from one table row into a PostingRow.
 */
#include "posting/PostingRow.h"

#include "import/ImportColumns.h"

PostingRow ReadPostingRow(const CellTable& table, int row) {
  // Matched to the fields by position; swapped texts would still compile.
  return {table.GetItemText(row, col::kCase),   table.GetItemText(row, col::kDebit),
          table.GetItemText(row, col::kCredit), table.GetItemText(row, col::kFeeAccount),
          table.GetItemText(row, col::kDate),   table.GetItemText(row, col::kGross),
          table.GetItemText(row, col::kFee),    table.GetItemText(row, col::kText)};
}
