/*
 * Orders range names, finds one without regard to A-Z case and turns an index back into a name.
 * PickRange sorts a copy with the same insert position before it searches, so its choice does not
 * depend on the order in which the ranges come.
 */
#include "session/DocumentRanges.h"

#include <algorithm>

#include "text/Text.h"

bool RangeSortsBefore(const std::string& a, const std::string& b) {
  std::string foldedA = LowerAZ(a), foldedB = LowerAZ(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  // Names that differ only in case still need a fixed order, or the first match would depend on
  // the input.
  return a < b;
}

int RangeInsertPosition(const std::vector<std::string>& sorted, const std::string& name) {
  auto place = std::upper_bound(sorted.begin(), sorted.end(), name, RangeSortsBefore);
  return static_cast<int>(place - sorted.begin());
}

int FindRangeIgnoreCase(const std::vector<std::string>& ranges, const std::string& name) {
  auto found = std::find_if(ranges.begin(), ranges.end(), [&](const std::string& range) {
    return EqualsIgnoreCaseAZ(range, name);
  });
  return found == ranges.end() ? -1 : static_cast<int>(found - ranges.begin());
}

std::string RangeAt(const std::vector<std::string>& ranges, int index) {
  const bool selects = index >= 0 && static_cast<std::size_t>(index) < ranges.size();
  return selects ? ranges[static_cast<std::size_t>(index)] : std::string();
}

std::optional<std::string> PickRange(const std::vector<std::string>& ranges,
                                     const std::string& name) {
  std::vector<std::string> sorted;
  sorted.reserve(ranges.size());
  for (const std::string& range : ranges) {
    sorted.insert(sorted.begin() + RangeInsertPosition(sorted, range), range);
  }
  // From "b", "a" and "A" the sorted list is "A", "a", "b", so even the name "a" picks "A".
  const int found = FindRangeIgnoreCase(sorted, name);
  if (found < 0) return std::nullopt;
  return sorted[static_cast<std::size_t>(found)];
}
