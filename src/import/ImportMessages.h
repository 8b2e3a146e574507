#pragma once

#include <string>

#include "host/Host.h"

// The texts that filling and renewing the import table shows.
namespace import_text {

// The tool tip of the "Aktiv" and booking-text cells of a row the host has already booked.
std::string AlreadyPosted(const PostedTransaction& posted);
// The one message after a fill or renewal that recognised rowCount (at least 1) booked rows.
std::string PostedRowsDeactivated(int rowCount);

}  // namespace import_text
