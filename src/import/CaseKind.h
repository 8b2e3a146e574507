#pragma once

#include <string_view>

// The booking case of an import-table row, as case detection proposes it and the "Fallart"
// column shows it. None stands for any text that names no case (an empty cell among them). What
// each booked case means to the import is its entry in kBookingCases (BookingCase.h).
enum class CaseKind { None, TransferIn, TransferOut, Purchase, Sale, Ignore };

// The text the "Fallart" column shows for kind; "" for None.
std::string_view CaseText(CaseKind kind);

// The case a cell text names, A-Z case aside (as every reader of the column compares it); None
// when it names none.
CaseKind CaseKindOf(std::string_view text);
