#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "import/LinkedRows.h"
#include "import/StatementTable.h"

// The texts that reading the statement and filling and renewing the import table show.
namespace import_text {

// The statement file chosen or remembered cannot be read.
inline constexpr std::string_view kCannotOpenFile = "Datei konnte nicht geöffnet werden.";
// The label of a long load's progress, in the window and on a terminal.
inline constexpr std::string_view kLoadingStatement = "Kontoauszug wird geladen …";

// The tool tip of the "Aktiv" and booking-text cells of a row the host has already booked.
std::string AlreadyPosted(const PostedTransaction& posted);
// The one message after a fill or renewal that recognised rowCount (at least 1) booked rows.
std::string PostedRowsDeactivated(int rowCount);

// The question when the statement is of a known layout and lacks missingColumn, which the
// settings name.
std::string LayoutPresetQuestion(std::string_view layoutName, std::string_view missingColumn);
// The answer "Ja" could not be carried out: reason says why (a sentence).
std::string LayoutPresetNotWritten(std::string_view reason);
// The case patterns name columns the statement lacks (at least one).
std::string PatternColumnsMissing(const std::vector<std::string>& columns);

// The tool tip of a payment converted to or from euros: what it was in its own currency, at which
// rate, and which rows converted it (data rows, from 0).
std::string ConvertedPaymentTip(const ConvertedAmounts& amounts);
// The tool tip of a row its event leaves out of the booking: what it is and the row it goes with
// (partnerRow a data row, from 0, with its transaction code). Empty for a row of its own.
std::string LinkedRowTip(LinkRole role, int partnerRow, std::string_view partnerCode);
// The tool tip of a row whose event reaches past the statement: eventCode is the code its link
// column names, which no row of the statement has.
std::string EventReachesPastTip(std::string_view eventCode);

// What a data row's event says of it, as its tool tip and the command line's report show it: a
// converted payment's foreign amounts, the row that a row its event leaves out goes with, or the
// code of an event that reaches past the statement; empty for a row of its own.
std::string RowEventTip(const LinkedRows& links, const StatementTable& statement, int row);

}  // namespace import_text
