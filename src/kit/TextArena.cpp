#include "kit/TextArena.h"

#include <limits>
#include <stdexcept>

namespace {
constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
// Below this much waste, compacting would cost more than it gives back.
constexpr std::size_t kWorthCompactingBytes = std::size_t{1} << 20;
}  // namespace

TextArena::Slice TextArena::Replace(Slice old, std::string_view text) {
  if (text.size() <= old.size) {
    buffer_.replace(old.at, text.size(), text);
    wasted_ += old.size - text.size();
    return {old.at, static_cast<std::uint32_t>(text.size())};
  }
  if (text.size() > kMaxBytes - buffer_.size()) {
    throw std::length_error("cell texts over 4 GiB");
  }
  wasted_ += old.size;
  Slice slice{static_cast<std::uint32_t>(buffer_.size()), static_cast<std::uint32_t>(text.size())};
  buffer_.append(text);
  return slice;
}

bool TextArena::WorthCompacting() const {
  return wasted_ >= kWorthCompactingBytes && wasted_ >= LiveBytes();
}

void TextArena::Clear() {
  buffer_ = std::string();
  wasted_ = 0;
}
