#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Many small texts in one buffer, each named by a 32-bit number: where it starts. A text is
// stored as its length (one byte, or a marker byte and four for 255 bytes and more) followed by
// its bytes; 0 names the empty text.
//
// Short texts (up to kShortBytes) are held once however many cells show them: a table repeats
// its marks, case names, accounts and dates from row to row. They are never written over.
// Longer texts each have their own place; replacing one writes over its old place when the new
// text fits there and appends it otherwise. The bytes no text uses any more are counted, so that
// the owner can copy the live texts into a fresh arena once waste outgrows them.
class TextArena {
 public:
  using Ref = std::uint32_t;
  static constexpr Ref kEmpty = 0;
  static constexpr std::size_t kShortBytes = 16;
  static constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
  // The first byte of a text's length: the length itself, or this marker before four bytes of it.
  static constexpr unsigned char kLongLength = 255;

  // maxBytes: the most the buffer may hold, less only in tests.
  explicit TextArena(std::size_t maxBytes = kMaxBytes);

  // Inline: a table's every cell read comes here.
  std::string_view View(Ref ref) const {
    const char* at = buffer_.data() + ref;
    std::uint32_t size = static_cast<unsigned char>(*at);
    if (size < kLongLength) return std::string_view(at + 1, size);
    std::memcpy(&size, at + 1, sizeof size);
    return std::string_view(at + 5, size);
  }
  // The text now held in place of old (a text of this arena, or kEmpty).
  // Throws std::length_error when the arena would pass its limit (4 GiB).
  Ref Replace(Ref old, std::string_view text);
  Ref Add(std::string_view text) { return Replace(kEmpty, text); }

  // Whether copying the live texts into a fresh arena would pay: the waste is large, both in
  // itself and against the buffer. Short texts that a cell let go of count as waste, though
  // other cells may still show them: the copy keeps only those some cell shows.
  bool WorthCompacting() const;
  std::size_t LiveBytes() const { return buffer_.size() - wasted_; }
  void Reserve(std::size_t bytes) { buffer_.reserve(bytes); }
  void Clear();

 private:
  static std::size_t StoredSize(std::size_t textBytes);
  std::size_t WriteAt(std::size_t at, std::string_view text);
  Ref Append(std::string_view text);
  Ref Share(std::string_view text);
  void GrowShortIndex();

  std::string buffer_;
  std::size_t maxBytes_;
  std::size_t wasted_ = 0;      // bytes of long texts no cell holds
  std::size_t letGoBytes_ = 0;  // bytes of short texts a cell let go of
  // The short texts' numbers by hash, open addressing; 0 for a free slot. Its size is a power of
  // two, at least twice the count.
  std::vector<Ref> shortIndex_;
  std::size_t shortCount_ = 0;
};
