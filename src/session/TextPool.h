#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// Short texts that many rows share, each held once and named by a number: a statement's rows
// show a handful of distinct accounts, and a million rows must not hold a million copies. Number
// 0 is the empty text. Texts are never dropped: the few a user types come on top.
class TextPool {
 public:
  std::uint32_t Id(std::string_view text);
  std::string_view Text(std::uint32_t id) const { return texts_[id]; }

 private:
  std::deque<std::string> texts_{std::string()};  // stable places for the views below
  std::unordered_map<std::string_view, std::uint32_t> ids_{{std::string_view(), 0}};
  // The texts asked for last: a fill asks for the same few accounts row after row.
  std::array<std::uint32_t, 4> recent_{};
  std::size_t nextRecent_ = 0;
};
