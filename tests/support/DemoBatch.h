#pragma once

#include <cstddef>
#include <string>

// A booking-record text of `lines` valid lines for the demo books of `quorva init --demo`
// (booking year 2012): purchases and three-line sales in turn, each line ended by a line feed.
std::string DemoBatchText(std::size_t lines);
