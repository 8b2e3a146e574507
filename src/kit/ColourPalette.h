#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kit/Colour.h"

// The colour pairs (text colour on background) a table uses, each named by a small number: a
// table has a handful of them, and its cells hold the numbers.
class ColourPalette {
 public:
  // The default pair of a new cell, window text on window, which the palette numbers first.
  static constexpr std::uint16_t kDefaultIndex = 0;

  ColourPalette();
  // Throws std::length_error past 65,536 distinct pairs.
  std::uint16_t IndexOf(Colour text, Colour background) {
    // The first pairs, a table's usual few, are found by a scan, faster than a hash for the
    // million cells of a fill.
    const std::uint64_t key = Key(text, background);
    for (std::size_t index = 0; index < scannedCount_; ++index) {
      if (firstKeys_[index] == key) return static_cast<std::uint16_t>(index);
    }
    return IndexBeyondFirst(key, text, background);
  }
  Colour TextColour(std::uint16_t index) const { return pairs_[index].text; }
  Colour Background(std::uint16_t index) const { return pairs_[index].background; }

 private:
  struct Pair {
    Colour text;
    Colour background;
  };
  static constexpr std::uint32_t Key(Colour colour) {
    return (std::uint32_t{static_cast<std::uint8_t>(colour.kind())} << 24) |
           (std::uint32_t{colour.red()} << 16) | (std::uint32_t{colour.green()} << 8) |
           colour.blue();
  }
  static constexpr std::uint64_t Key(Colour text, Colour background) {
    return (std::uint64_t{Key(text)} << 32) | Key(background);
  }
  std::uint16_t IndexBeyondFirst(std::uint64_t key, Colour text, Colour background);

  std::vector<Pair> pairs_;
  std::array<std::uint64_t, 16> firstKeys_{};  // the keys of the first pairs, in order
  std::size_t scannedCount_ = 0;
  std::unordered_map<std::uint64_t, std::uint16_t> indexes_;
};
