#include "kit/TextArena.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {
// Below this much waste, compacting would cost more than it gives back.
constexpr std::size_t kWorthCompactingBytes = std::size_t{1} << 20;

// Of a short text (at most kShortBytes): its bytes as two words, mixed. A general string hash
// costs several times as much, and every short text set into a table is hashed.
std::size_t HashOf(std::string_view text) {
  static_assert(TextArena::kShortBytes == 2 * sizeof(std::uint64_t));
  std::uint64_t words[2] = {0, 0};
  std::memcpy(words, text.data(), std::min(text.size(), sizeof words));
  std::uint64_t hash = words[0] * 0x9E3779B97F4A7C15u;
  hash ^= (words[1] + text.size()) * 0xC2B2AE3D27D4EB4Fu;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9u;
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}
}  // namespace

// The empty text is the single length byte at 0.
TextArena::TextArena(std::size_t maxBytes) : buffer_(1, '\0'), maxBytes_(maxBytes) {}

std::size_t TextArena::StoredSize(std::size_t textBytes) {
  return textBytes + (textBytes < kLongLength ? 1 : 5);
}

// Writes text's length and bytes at `at`, which has room for them; returns the bytes written.
std::size_t TextArena::WriteAt(std::size_t at, std::string_view text) {
  char* out = buffer_.data() + at;
  if (text.size() < kLongLength) {
    *out++ = static_cast<char>(text.size());
  } else {
    *out++ = static_cast<char>(kLongLength);
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(out, &size, sizeof size);
    out += sizeof size;
  }
  // The text may be a part of the one it replaces.
  std::memmove(out, text.data(), text.size());
  return StoredSize(text.size());
}

TextArena::Ref TextArena::Append(std::string_view text) {
  const std::size_t stored = StoredSize(text.size());
  if (text.size() > maxBytes_ || stored > maxBytes_ - buffer_.size()) {
    throw std::length_error("cell texts over 4 GiB");
  }
  // A text read from this arena would move with the buffer as it grows.
  const std::less<const char*> before;
  if (!before(text.data(), buffer_.data()) &&
      before(text.data(), buffer_.data() + buffer_.size())) {
    return Append(std::string(text));
  }
  const std::size_t at = buffer_.size();
  buffer_.resize(at + stored);
  WriteAt(at, text);
  return static_cast<Ref>(at);
}

TextArena::Ref TextArena::Replace(Ref old, std::string_view text) {
  const std::string_view oldText = View(old);
  if (text == oldText) return old;
  const std::size_t oldStored = old == kEmpty ? 0 : StoredSize(oldText.size());
  const bool oldIsOwn = oldText.size() > kShortBytes;
  if (oldIsOwn && text.size() > kShortBytes && text.size() <= oldText.size()) {
    wasted_ += oldStored - WriteAt(old, text);
    return old;
  }
  Ref ref = kEmpty;
  if (!text.empty()) ref = text.size() <= kShortBytes ? Share(text) : Append(text);
  (oldIsOwn ? wasted_ : letGoBytes_) += oldStored;
  return ref;
}

TextArena::Ref TextArena::Share(std::string_view text) {
  if ((shortCount_ + 1) * 2 > shortIndex_.size()) GrowShortIndex();
  const std::size_t mask = shortIndex_.size() - 1;
  std::size_t slot = HashOf(text) & mask;
  for (; shortIndex_[slot] != kEmpty; slot = (slot + 1) & mask) {
    if (View(shortIndex_[slot]) == text) return shortIndex_[slot];
  }
  const Ref ref = Append(text);
  shortIndex_[slot] = ref;
  ++shortCount_;
  return ref;
}

void TextArena::GrowShortIndex() {
  std::vector<Ref> grown(std::max<std::size_t>(64, shortIndex_.size() * 2), kEmpty);
  const std::size_t mask = grown.size() - 1;
  for (Ref ref : shortIndex_) {
    if (ref == kEmpty) continue;
    std::size_t slot = HashOf(View(ref)) & mask;
    while (grown[slot] != kEmpty) slot = (slot + 1) & mask;
    grown[slot] = ref;
  }
  shortIndex_ = std::move(grown);
}

bool TextArena::WorthCompacting() const {
  const std::size_t waste = wasted_ + letGoBytes_;
  return waste >= kWorthCompactingBytes && 2 * waste >= buffer_.size();
}

void TextArena::Clear() {
  buffer_ = std::string(1, '\0');
  wasted_ = 0;
  letGoBytes_ = 0;
  shortIndex_ = std::vector<Ref>();
  shortCount_ = 0;
}
