#pragma once

#include <string_view>

#include "import/CaseKind.h"

class CellTable;

// Whether an import-table row can be posted as a booking of case kind (the detected case). Writes
// the reason of the last failing step, or the account note, as the tool tip of the "Ok?" cell
// and makes the account cell the user must complete editable. Rows of no known case pass
// untouched. ruleNumber and ruleLine name the supplementary rule that applies to the row, if any.
bool CheckImportRow(CellTable& table, int row, CaseKind kind, int ruleNumber,
                    std::string_view ruleLine);

// An account cell is set when its text, read as a decimal integer, is not 0.
bool IsAccountSet(std::string_view text);
