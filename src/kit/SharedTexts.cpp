/*
 * Counts the uses of each distinct text. Acquire looks among the last four numbers, then in the
 * hash index, and only then stores the text, preferring a number that Release has freed. A number
 * is one above its entry's place, which leaves 0 for the empty text.
 */
#include "kit/SharedTexts.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
const std::string kEmpty;
}

std::uint32_t SharedTexts::Acquire(std::string_view text) {
  if (text.empty()) return 0;
  for (std::uint32_t id : recent_) {
    if (id != 0 && entries_[id - 1].text == text) {
      ++entries_[id - 1].uses;
      return id;
    }
  }
  if (auto found = index_.find(text); found != index_.end()) {
    ++entries_[found->second - 1].uses;
    Remember(found->second);
    return found->second;
  }
  std::uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    if (entries_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
      throw std::length_error("too many distinct shared texts");
    }
    entries_.emplace_back();
    id = static_cast<std::uint32_t>(entries_.size());
  }
  Entry& entry = entries_[id - 1];
  entry.text.assign(text);
  entry.uses = 1;
  // The key views the entry's own string, so the text must be in place first.
  index_.emplace(entry.text, id);
  Remember(id);
  return id;
}

void SharedTexts::Remember(std::uint32_t id) {
  recent_[nextRecent_] = id;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

void SharedTexts::Release(std::uint32_t id) {
  if (id == 0 || id > entries_.size()) return;
  Entry& entry = entries_[id - 1];
  // An entry already at zero is left alone, so its number cannot join free_ twice.
  if (entry.uses == 0 || --entry.uses > 0) return;
  // Comes before the string is emptied, because the key still views it.
  index_.erase(entry.text);
  entry.text = std::string();
  std::replace(recent_.begin(), recent_.end(), id, std::uint32_t{0});
  free_.push_back(id);
}

const std::string& SharedTexts::Text(std::uint32_t id) const {
  if (id == 0 || id > entries_.size()) return kEmpty;
  return entries_[id - 1].text;
}

void SharedTexts::Clear() {
  index_.clear();
  entries_.clear();
  free_.clear();
  recent_.fill(0);
}
