#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "host/Host.h"

// Per data row, what the host answered about its transaction code, held for the booked rows
// only: of a statement's many rows few are booked already, and a slot for each would cost as
// much as the rows' own table cells.
class PostedRowList {
 public:
  PostedRowList() = default;
  // One entry per data row, as FindPostedRows answers.
  explicit PostedRowList(std::vector<std::optional<PostedTransaction>> rows);
  // A list of this many rows, none of them booked.
  static PostedRowList NoneBooked(std::size_t rows);

  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  // The row's booking; nothing for a row the host has not booked, or beyond the list.
  std::optional<PostedTransaction> operator[](std::size_t row) const;
  const PostedTransaction* Find(std::size_t row) const;
  // How many rows the host has booked.
  std::size_t PostedCount() const { return posted_.size(); }

 private:
  std::size_t rows_ = 0;
  std::vector<std::pair<std::size_t, PostedTransaction>> posted_;  // by row, ascending
};
