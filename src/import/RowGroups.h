#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

// What rows are grouped by: a code they share, and a currency and an amount (a net, or a net's
// sign) that a search asks for. The views point into the statement.
struct GroupKey {
  std::string_view key, currency;
  std::int64_t amount = 0;
  bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
  std::size_t operator()(const GroupKey& group) const {
    std::size_t hash = std::hash<std::string_view>{}(group.key);
    for (std::size_t part :
         {std::hash<std::string_view>{}(group.currency), std::hash<std::int64_t>{}(group.amount)}) {
      hash ^= part + 0x9e3779b97f4a7c15U + (hash << 6) + (hash >> 2);
    }
    return hash;
  }
};

// Rows grouped once, each group's rows in file order. A search takes a group's first row that is
// still free; a row once taken never becomes free again, so the search moves past it for good,
// and a group of any size costs each of its rows once however often it is searched.
class RowGroups {
 public:
  // Rows are added in file order; a row without the key joins no group.
  void Add(const GroupKey& group, int row) {
    if (!group.key.empty()) groups_[group].rows.push_back(row);
  }

  // The group's first row for which free(row) holds, or -1; free must never again hold for a row
  // once it has not.
  template <typename Free>
  int FirstFree(const GroupKey& group, Free free) {
    if (group.key.empty()) return -1;
    const auto found = groups_.find(group);
    if (found == groups_.end()) return -1;
    Group& rows = found->second;
    while (rows.taken < rows.rows.size() && !free(rows.rows[rows.taken])) ++rows.taken;
    return rows.taken < rows.rows.size() ? rows.rows[rows.taken] : -1;
  }

 private:
  struct Group {
    std::vector<int> rows;
    std::size_t taken = 0;  // the rows before this one are taken
  };
  std::unordered_map<GroupKey, Group, GroupKeyHash> groups_;
};
