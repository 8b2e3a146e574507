#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

// Per row, what the host knows of the row's transaction code: codes holds one code per row (empty
// for a row without one). The host is asked once for all of them, and not at all when no row has
// a code or the window is unattached. The answer has one entry per row.
std::vector<std::optional<PostedTransaction>> FindPostedRows(Host& host,
                                                             const std::vector<std::string>& codes);
