#include "kit/ColourPalette.h"

#include <limits>
#include <stdexcept>

namespace {
constexpr std::size_t kScannedColours = 16;
}

ColourPalette::ColourPalette() {
  // The default colours of a new cell take the first numbers.
  IndexOf(Colour::WindowText());
  IndexOf(Colour::Window());
}

std::uint16_t ColourPalette::IndexOf(Colour colour) {
  std::uint32_t key = Key(colour);
  for (std::size_t index = 0; index < firstKeys_.size(); ++index) {
    if (firstKeys_[index] == key) return static_cast<std::uint16_t>(index);
  }
  if (auto found = indexes_.find(key); found != indexes_.end()) return found->second;
  if (colours_.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("more than 65,536 cell colours");
  }
  auto index = static_cast<std::uint16_t>(colours_.size());
  colours_.push_back(colour);
  indexes_.emplace(key, index);
  if (firstKeys_.size() < kScannedColours) firstKeys_.push_back(key);
  return index;
}

std::uint32_t ColourPalette::Key(Colour colour) {
  return (std::uint32_t{static_cast<std::uint8_t>(colour.kind())} << 24) |
         (std::uint32_t{colour.red()} << 16) | (std::uint32_t{colour.green()} << 8) | colour.blue();
}
