#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "host/Host.h"

// The rows the host has booked, each with its booking, by row ascending: of a statement's many
// rows few are booked already, and a slot for each would cost as much as the rows' own cells.
using PostedRowMatches = std::vector<std::pair<std::size_t, PostedTransaction>>;

// A question holds at most this many rows: a statement's question and answer, and their copies on
// the way across the bus, then take a bounded room, however many rows it has.
inline constexpr std::size_t kRowsPerPostedQuestion = 32768;

// What the host knows of rows 0 .. rowCount - 1 by their transaction code and gross amount;
// keyOf(row) gives a row's key (an empty code for a row without one). The host is asked in parts
// of at most rowsPerQuestion rows with a code, and not at all when no row has one or the window
// is unattached.
PostedRowMatches FindPostedRows(Host& host, std::size_t rowCount,
                                const std::function<PostedRowKey(std::size_t)>& keyOf,
                                std::size_t rowsPerQuestion = kRowsPerPostedQuestion);
