#include "kit/ColourPalette.h"

#include <limits>
#include <stdexcept>

ColourPalette::ColourPalette() {
  // The default colours of a new cell take the first numbers.
  IndexOf(Colour::WindowText());
  IndexOf(Colour::Window());
}

std::uint16_t ColourPalette::IndexBeyondFirst(std::uint32_t key, Colour colour) {
  if (auto found = indexes_.find(key); found != indexes_.end()) return found->second;
  if (colours_.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("more than 65,536 cell colours");
  }
  auto index = static_cast<std::uint16_t>(colours_.size());
  colours_.push_back(colour);
  indexes_.emplace(key, index);
  if (scannedCount_ < firstKeys_.size()) firstKeys_[scannedCount_++] = key;
  return index;
}
