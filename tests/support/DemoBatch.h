#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A booking-record text of `lines` valid lines for the demo books of `quorva init --demo`
// (booking year 2012): purchases and three-line sales in turn, each line ended by a line feed.
// The head lines carry range "RE" and the numbers firstNumber, firstNumber + 1, ... in order.
std::string DemoBatchText(std::size_t lines, std::int64_t firstNumber = 170);
