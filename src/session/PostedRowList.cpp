/*
 * Finds a row's booking by binary search, so the matches must ascend by row.
 */
#include "session/PostedRowList.h"

#include <algorithm>

std::optional<PostedTransaction> PostedRowList::operator[](std::size_t row) const {
  const PostedTransaction* posted = Find(row);
  return posted ? std::optional<PostedTransaction>(*posted) : std::nullopt;
}

const PostedTransaction* PostedRowList::Find(std::size_t row) const {
  const auto found =
      std::lower_bound(posted_.begin(), posted_.end(), row,
                       [](const auto& entry, std::size_t r) { return entry.first < r; });
  // With rows 2 and 7 booked, asking for 5 lands on 7: null.
  return found != posted_.end() && found->first == row ? &found->second : nullptr;
}
