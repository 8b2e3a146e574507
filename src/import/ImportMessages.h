#pragma once

#include <string>
#include <string_view>

#include "host/Host.h"

// The texts that reading the statement and filling and renewing the import table show.
namespace import_text {

// The statement file chosen or remembered cannot be read.
inline constexpr std::string_view kCannotOpenFile = "Datei konnte nicht geöffnet werden.";

// The tool tip of the "Aktiv" and booking-text cells of a row the host has already booked.
std::string AlreadyPosted(const PostedTransaction& posted);
// The one message after a fill or renewal that recognised rowCount (at least 1) booked rows.
std::string PostedRowsDeactivated(int rowCount);

}  // namespace import_text
