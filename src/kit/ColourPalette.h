#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kit/Colour.h"

// The colours a table uses, each named by a small number: a table has a handful of colours, and
// its cells hold the numbers.
class ColourPalette {
 public:
  // The default colours of a new cell, which the palette numbers first.
  static constexpr std::uint16_t kWindowTextIndex = 0, kWindowIndex = 1;

  ColourPalette();
  // Throws std::length_error past 65,536 distinct colours.
  std::uint16_t IndexOf(Colour colour);
  Colour At(std::uint16_t index) const { return colours_[index]; }

 private:
  static std::uint32_t Key(Colour colour);

  std::vector<Colour> colours_;
  // The first colours' keys in order: a table's few colours are found by a scan, faster than a
  // hash for the million cells of a fill.
  std::vector<std::uint32_t> firstKeys_;
  std::unordered_map<std::uint32_t, std::uint16_t> indexes_;
};
