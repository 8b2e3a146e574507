#pragma once

#include <cstddef>
#include <optional>

#include "host/Host.h"
#include "host/PostedRows.h"

// Per data row, what the host answered about its transaction code, held for the booked rows
// only.
class PostedRowList {
 public:
  PostedRowList() = default;
  // A list of rows rows, of which matches are booked.
  PostedRowList(std::size_t rows, PostedRowMatches matches)
      : rows_(rows), posted_(std::move(matches)) {}

  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  // The row's booking; nothing for a row the host has not booked, or beyond the list.
  std::optional<PostedTransaction> operator[](std::size_t row) const;
  const PostedTransaction* Find(std::size_t row) const;
  // How many rows the host has booked.
  std::size_t PostedCount() const { return posted_.size(); }

 private:
  std::size_t rows_ = 0;
  PostedRowMatches posted_;  // by row, ascending
};
