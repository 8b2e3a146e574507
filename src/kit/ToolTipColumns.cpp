/*
 * Keeps one 32-bit tip per cell, whose top bit tells whether its number belongs to the shared
 * texts or to the sources. Setting a tip acquires the new number before releasing the old one, and
 * reading follows the same bit back to the right store. A column's arrays are made when first
 * needed and then hold one value per row, which InsertRow keeps up.
 */
#include "kit/ToolTipColumns.h"

#include <algorithm>
#include <stdexcept>

namespace {
// An empty array stays empty: the column has no tips or keys yet, and Make or SetSource will size
// it from rows_.
void InsertAt(std::vector<std::uint32_t>& values, std::size_t row) {
  if (!values.empty()) values.insert(values.begin() + static_cast<std::ptrdiff_t>(row), 0);
}
}  // namespace

const ToolTipColumns::Column* ToolTipColumns::Find(std::size_t column) const {
  if (column >= columns_.size() || columns_[column].tips.empty()) return nullptr;
  return &columns_[column];
}

ToolTipColumns::Column& ToolTipColumns::Make(std::size_t column) {
  if (column >= columns_.size()) columns_.resize(column + 1);
  Column& made = columns_[column];
  if (made.tips.empty()) {
    made.tips.reserve(std::max(rows_, reservedRows_));
    made.tips.resize(rows_);
  }
  return made;
}

void ToolTipColumns::Release(std::uint32_t tip) {
  if ((tip & kFromSource) != 0) {
    sources_.Release(tip & ~kFromSource);
  } else {
    texts_.Release(tip);
  }
}

void ToolTipColumns::SetText(std::size_t row, std::size_t column, std::string_view text) {
  const Column* found = Find(column);
  if (!found && text.empty()) return;  // nothing there, nothing to hold
  if (found && (found->tips[row] & kFromSource) == 0 && texts_.Text(found->tips[row]) == text) {
    return;
  }
  const std::uint32_t number = texts_.Acquire(text);
  // A number that reaches the top bit would read as a source's, so its use is given back and the
  // cell keeps its old tip.
  if ((number & kFromSource) != 0) {
    texts_.Release(number);
    throw std::length_error("too many distinct tool tips");
  }
  std::uint32_t& tip = Make(column).tips[row];
  Release(tip);
  tip = number;
}

void ToolTipColumns::SetSource(std::size_t row, std::size_t column,
                               std::shared_ptr<const ToolTipSource> source, std::uint32_t key) {
  const std::uint32_t number = sources_.Acquire(std::move(source));
  if ((number & kFromSource) != 0) {
    sources_.Release(number);
    throw std::length_error("too many tool tip sources");
  }
  Column& made = Make(column);
  if (made.keys.empty()) {
    made.keys.reserve(made.tips.capacity());
    made.keys.resize(rows_);
  }
  Release(made.tips[row]);
  // Source number 3 is stored as 0x80000003; masking the bit off gives 3 again. A later SetText
  // leaves the key behind, but keys are read only while this bit is set.
  made.tips[row] = kFromSource | number;
  made.keys[row] = key;
}

std::string ToolTipColumns::Text(std::size_t row, std::size_t column) const {
  const Column* found = Find(column);
  if (!found) return {};
  const std::uint32_t tip = found->tips[row];
  if ((tip & kFromSource) == 0) return texts_.Text(tip);
  return sources_.Text(tip & ~kFromSource, found->keys[row]);
}

bool ToolTipColumns::Has(std::size_t row, std::size_t column) const {
  const Column* found = Find(column);
  return found && found->tips[row] != 0;
}

void ToolTipColumns::InsertRow(std::size_t row) {
  for (Column& column : columns_) {
    InsertAt(column.tips, row);
    InsertAt(column.keys, row);
  }
  // Counted even when no column has tips, so that one made later covers the rows already there.
  ++rows_;
}

void ToolTipColumns::Reserve(std::size_t rows) {
  reservedRows_ = rows;
  for (Column& column : columns_) {
    if (!column.tips.empty()) column.tips.reserve(rows);
    if (!column.keys.empty()) column.keys.reserve(rows);
  }
}

void ToolTipColumns::Clear() {
  columns_ = std::vector<Column>();
  rows_ = 0;
  reservedRows_ = 0;
  texts_.Clear();
  sources_.Clear();
}
