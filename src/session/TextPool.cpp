#include "session/TextPool.h"

std::uint32_t TextPool::Id(std::string_view text) {
  if (text == texts_[lastId_]) return lastId_;
  if (const auto found = ids_.find(text); found != ids_.end()) {
    lastId_ = found->second;
    return lastId_;
  }
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  ids_.emplace(texts_.back(), id);
  lastId_ = id;
  return id;
}
