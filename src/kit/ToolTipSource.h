#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Tool tips that a table makes only when one is read: many rows of a column, each with its own
// text, of which the screen shows a few at a time.
class ToolTipSource {
 public:
  virtual ~ToolTipSource() = default;
  virtual std::string Text(std::uint32_t key) const = 0;
};

// The sources a table's cells read their tool tips from, each held once and named by a number
// from 1 on: a table has a few sources, each for many cells. Every cell that names a source
// keeps one use of it; a source no cell uses any more is let go and its number used again.
class ToolTipSources {
 public:
  // A use of source's number.
  std::uint32_t Acquire(std::shared_ptr<const ToolTipSource> source);
  // Gives one use back.
  void Release(std::uint32_t number);
  // The text of source number for key; empty for a null source.
  std::string Text(std::uint32_t number, std::uint32_t key) const;
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<const ToolTipSource> source;
    std::size_t uses = 0;
  };
  std::vector<Entry> entries_;  // number n is entries_[n - 1]
  std::vector<std::uint32_t> free_;
  std::unordered_map<const ToolTipSource*, std::uint32_t> numbers_;
};
