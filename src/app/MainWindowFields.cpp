#include "app/MainWindowFields.h"

#include <algorithm>

#include "text/Text.h"

bool RangeSortsBefore(const std::string& a, const std::string& b) {
  std::string foldedA = LowerAZ(a), foldedB = LowerAZ(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  return a < b;
}

int RangeInsertPosition(const std::vector<std::string>& sorted, const std::string& name) {
  auto place = std::upper_bound(sorted.begin(), sorted.end(), name, RangeSortsBefore);
  return static_cast<int>(place - sorted.begin());
}
