/*
 * Shares tool tip sources between cells by number and use count. Acquire finds a source by its
 * address or gives it a slot, and Release frees the slot with the last use. numbers_, entries_ and
 * free_ have to change together, or a number would name the wrong source.
 */
#include "kit/ToolTipSource.h"

#include <limits>
#include <stdexcept>

std::uint32_t ToolTipSources::Acquire(std::shared_ptr<const ToolTipSource> source) {
  if (auto found = numbers_.find(source.get()); found != numbers_.end()) {
    ++entries_[found->second - 1].uses;
    return found->second;
  }
  std::uint32_t number;
  if (!free_.empty()) {
    number = free_.back();
    free_.pop_back();
  } else {
    if (entries_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
      throw std::length_error("too many tool tip sources");
    }
    entries_.emplace_back();
    number = static_cast<std::uint32_t>(entries_.size());
  }
  numbers_.emplace(source.get(), number);
  entries_[number - 1] = {std::move(source), 1};
  return number;
}

void ToolTipSources::Release(std::uint32_t number) {
  if (number == 0 || number > entries_.size()) return;
  Entry& entry = entries_[number - 1];
  // The test for zero keeps a surplus Release from wrapping the count or freeing the number twice.
  if (entry.uses == 0 || --entry.uses > 0) return;
  // Erased while the entry still holds the pointer, which is the key.
  numbers_.erase(entry.source.get());
  entry.source.reset();
  free_.push_back(number);
}

std::string ToolTipSources::Text(std::uint32_t number, std::uint32_t key) const {
  if (number == 0 || number > entries_.size()) return {};
  const Entry& entry = entries_[number - 1];
  return entry.source ? entry.source->Text(key) : std::string();
}

void ToolTipSources::Clear() {
  entries_ = std::vector<Entry>();
  free_ = std::vector<std::uint32_t>();
  numbers_.clear();
}
