#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Texts that many cells share, such as tool tips: each distinct text is held once and named by
// a number, 0 for the empty text. Every holder of a number keeps one use of it; a text that
// nothing uses any more is dropped and its number used again.
class SharedTexts {
 public:
  // A use of text's number.
  std::uint32_t Acquire(std::string_view text);
  // Gives one use back.
  void Release(std::uint32_t id);
  const std::string& Text(std::uint32_t id) const;
  void Clear();

 private:
  struct Entry {
    std::string text;
    std::uint32_t uses = 0;
  };
  void Remember(std::uint32_t id);

  std::deque<Entry> entries_;  // a deque: the index's keys view these strings, which never move
  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<std::uint32_t> free_;
  // The numbers acquired last: a fill gives the same few tool tips to row after row, and a
  // compare with these is cheaper than hashing the text each time. 0 for none.
  std::array<std::uint32_t, 4> recent_{};
  std::size_t nextRecent_ = 0;
};
