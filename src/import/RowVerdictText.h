#pragma once

#include <string>

#include "import/RowCheck.h"

class CellTable;

// The one place where a row verdict becomes the texts the window shows: the "Ok?" cell's tool
// tip, and for the account to complete, its tool tip and its editable flag.
std::string OkToolTip(const RowVerdict& verdict);
// The "Ok?" mark of an active row: ">" for one that passes, with the number of the rule that
// applies to it (">07"), "?" for one that fails.
std::string OkMark(const RowVerdict& verdict);
// Writes the verdict's texts into the row's cells; a verdict of a row that was not checked
// leaves them as they are.
void ShowRowVerdict(CellTable& table, int row, const RowVerdict& verdict);
