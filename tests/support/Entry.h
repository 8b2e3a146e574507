#pragma once

#include <cstddef>

// The element of a table of expected values at an int index, as the table APIs count their rows
// and columns; checked, so a table shorter than the loop fails the test instead of reading past it.
template <typename Table>
decltype(auto) Entry(const Table& table, int index) {
  return table.at(static_cast<std::size_t>(index));
}
