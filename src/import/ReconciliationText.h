#pragma once

#include <cstdint>
#include <string>

#include "import/Reconciliation.h"

class CellTable;

// The one place where a reconciliation with PayPal's balance becomes the texts the window and the
// command line show.

// Why a row differs from its step in PayPal's balance; rows count from 1.
std::string RowGapText(const RowGap& gap);
// The note of a balance field that differs from PayPal's: before or after the import.
std::string BalanceBeforeDiffers(std::int64_t booksCents, std::int64_t paypalCents);
std::string BalanceAfterDiffers(std::int64_t booksCents, std::int64_t paypalCents,
                                const Reconciliation& reconciliation);
// Each row's gap as the tool tip of its "Brutto" cell; the cells of the other rows lose theirs.
void ShowRowGaps(CellTable& table, const Reconciliation* reconciliation);
