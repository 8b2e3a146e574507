/*
 * Numbers colour pairs in order of arrival, starting with the default pair as 0.
 */
#include "kit/ColourPalette.h"

#include <limits>
#include <stdexcept>

ColourPalette::ColourPalette() {
  IndexOf(Colour::WindowText(), Colour::Window());
}

std::uint16_t ColourPalette::IndexBeyondFirst(std::uint64_t key, Colour text, Colour background) {
  if (auto found = indexes_.find(key); found != indexes_.end()) return found->second;
  if (pairs_.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("more than 65,536 cell colour pairs");
  }
  auto index = static_cast<std::uint16_t>(pairs_.size());
  pairs_.push_back({text, background});
  indexes_.emplace(key, index);
  // Pairs are not removed, so a key's place here equals its index; from the 17th pair on only the
  // map finds it.
  if (scannedCount_ < firstKeys_.size()) firstKeys_[scannedCount_++] = key;
  return index;
}
