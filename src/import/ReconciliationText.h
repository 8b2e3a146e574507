#pragma once

#include <cstdint>
#include <string>

#include "import/Reconciliation.h"

class CellTable;

// The one place where a reconciliation with PayPal's balance becomes the texts the window and the
// command line show.

// Why a row differs from its step in PayPal's balance; with its row, counted from 1.
std::string RowGapReason(const RowGap& gap);
std::string RowGapText(const RowGap& gap);
// What the import books minus what PayPal's balance moved, over the rows that differ.
std::int64_t GapSum(const Reconciliation& reconciliation);
// "3 Zeilen erklären zusammen -61,12": the rows that differ and their sum, for the command line.
std::string GapRowsSummary(const Reconciliation& reconciliation);
// The one message after a fill whose rows explain a difference.
std::string GapRowsAfterFill(const Reconciliation& reconciliation);
// The note of a balance field that differs from PayPal's: before or after the import.
std::string BalanceBeforeDiffers(std::int64_t booksCents, std::int64_t paypalCents);
std::string BalanceAfterDiffers(std::int64_t booksCents, std::int64_t paypalCents,
                                const Reconciliation& reconciliation);
// Each row's gap as the tool tip of its "Brutto" cell; the cells of the other rows lose theirs.
void ShowRowGaps(CellTable& table, const Reconciliation* reconciliation);
