#pragma once

#include <array>
#include <cstddef>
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
  std::uint16_t IndexOf(Colour colour) {
    // The first colours, a table's usual few, are found by a scan, faster than a hash for the
    // million cells of a fill.
    const std::uint32_t key = Key(colour);
    for (std::size_t index = 0; index < scannedCount_; ++index) {
      if (firstKeys_[index] == key) return static_cast<std::uint16_t>(index);
    }
    return IndexBeyondFirst(key, colour);
  }
  Colour At(std::uint16_t index) const { return colours_[index]; }

 private:
  static constexpr std::uint32_t Key(Colour colour) {
    return (std::uint32_t{static_cast<std::uint8_t>(colour.kind())} << 24) |
           (std::uint32_t{colour.red()} << 16) | (std::uint32_t{colour.green()} << 8) |
           colour.blue();
  }
  std::uint16_t IndexBeyondFirst(std::uint32_t key, Colour colour);

  std::vector<Colour> colours_;
  std::array<std::uint32_t, 16> firstKeys_{};  // the keys of the first colours, in order
  std::size_t scannedCount_ = 0;
  std::unordered_map<std::uint32_t, std::uint16_t> indexes_;
};
