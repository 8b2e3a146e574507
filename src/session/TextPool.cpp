/*
 * Gives equal texts the same number, trying the four remembered numbers before the map.
 */
#include "session/TextPool.h"

std::uint32_t TextPool::Id(std::string_view text) {
  for (const std::uint32_t id : recent_) {
    if (text == texts_[id]) return id;
  }
  std::uint32_t id = 0;
  if (const auto found = ids_.find(text); found != ids_.end()) {
    id = found->second;
  } else {
    id = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(text);
    // The key views the pool's own copy, since text may not outlive the call.
    ids_.emplace(texts_.back(), id);
  }
  recent_[nextRecent_] = id;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  return id;
}
