#pragma once

#include <optional>
#include <string>
#include <vector>

// The document ranges as the range box (1032) lists them, a sorted drop-down list, and the one it
// selects for a name; the command line picks its range by the same rule.

// The order of the sorted range box: A-Z case folded first, then the plain bytes.
bool RangeSortsBefore(const std::string& a, const std::string& b);
// Where a new entry goes among sorted entries (after equal ones).
int RangeInsertPosition(const std::vector<std::string>& sorted, const std::string& name);
// The first entry equal to name ignoring A-Z case, or -1.
int FindRangeIgnoreCase(const std::vector<std::string>& ranges, const std::string& name);
// The entry at index, or "" when index selects none.
std::string RangeAt(const std::vector<std::string>& ranges, int index);
// The entry the box selects for name among ranges (in any order): the first equal to it ignoring
// A-Z case once sorted; nothing when none is.
std::optional<std::string> PickRange(const std::vector<std::string>& ranges,
                                     const std::string& name);
