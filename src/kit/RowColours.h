#pragma once

#include "kit/CellTable.h"

// The row colours the module's lists share: every other row on a light grey, and grey text for
// a row that takes no part in what the list is for.
namespace row_colour {
inline constexpr Colour kOddBackground = Colour::Rgb(245, 245, 245);
inline constexpr Colour kInactiveText = Colour::Rgb(128, 128, 128);

// Rows count from 0; the first is on the window colour.
constexpr Colour Background(int row) {
  return row % 2 == 0 ? Colour::Window() : kOddBackground;
}
}  // namespace row_colour
