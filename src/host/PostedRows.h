#pragma once

#include <optional>
#include <vector>

#include "host/Host.h"

// Per row, what the host knows of the row by its transaction code and gross amount: rows holds
// one key per row (an empty code for a row without one). The host is asked once for all rows
// with a code, and not at all when no row has one or the window is unattached. The answer has
// one entry per row.
std::vector<std::optional<PostedTransaction>> FindPostedRows(Host& host,
                                                             const std::vector<PostedRowKey>& rows);
