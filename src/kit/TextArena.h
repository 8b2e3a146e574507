#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Many small texts in one buffer. A text is a slice of the buffer; replacing it writes over its
// old place when the new text fits there and appends it otherwise. The bytes no slice uses any
// more are counted, so that the owner can copy the live texts into a fresh arena once waste
// outgrows them.
class TextArena {
 public:
  struct Slice {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };

  std::string_view View(Slice slice) const {
    return std::string_view(buffer_).substr(slice.at, slice.size);
  }
  // The slice now holding text, in place of old (a slice of this arena, or the empty one).
  // Throws std::length_error when the arena would pass 4 GiB.
  Slice Replace(Slice old, std::string_view text);
  Slice Add(std::string_view text) { return Replace(Slice{}, text); }

  // Whether copying the live texts into a fresh arena would pay: the waste is large, both in
  // itself and against the live texts.
  bool WorthCompacting() const;
  std::size_t LiveBytes() const { return buffer_.size() - wasted_; }
  void Reserve(std::size_t bytes) { buffer_.reserve(bytes); }
  void Clear();

 private:
  std::string buffer_;
  std::size_t wasted_ = 0;
};
