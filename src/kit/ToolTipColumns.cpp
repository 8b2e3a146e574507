#include "kit/ToolTipColumns.h"

#include <algorithm>

const ToolTipColumns::Tip* ToolTipColumns::Find(std::size_t row, std::size_t column) const {
  if (column >= columns_.size() || columns_[column].empty()) return nullptr;
  return &columns_[column][row];
}

ToolTipColumns::Tip& ToolTipColumns::Make(std::size_t row, std::size_t column) {
  if (column >= columns_.size()) columns_.resize(column + 1);
  std::vector<Tip>& tips = columns_[column];
  if (tips.empty()) {
    tips.reserve(std::max(rows_, reservedRows_));
    tips.resize(rows_);
  }
  return tips[row];
}

void ToolTipColumns::Release(Tip& tip) {
  if (tip.source == 0) {
    texts_.Release(tip.value);
  } else {
    sources_.Release(tip.source);
  }
  tip = Tip();
}

void ToolTipColumns::SetText(std::size_t row, std::size_t column, std::string_view text) {
  const Tip* found = Find(row, column);
  if (!found && text.empty()) return;  // nothing there, nothing to hold
  if (found && found->source == 0 && texts_.Text(found->value) == text) return;
  const std::uint32_t number = texts_.Acquire(text);
  Tip& tip = Make(row, column);
  Release(tip);
  tip.value = number;
}

void ToolTipColumns::SetSource(std::size_t row, std::size_t column,
                               std::shared_ptr<const ToolTipSource> source, std::uint32_t key) {
  const std::uint32_t number = sources_.Acquire(std::move(source));
  Tip& tip = Make(row, column);
  Release(tip);
  tip = {number, key};
}

std::string ToolTipColumns::Text(std::size_t row, std::size_t column) const {
  const Tip* tip = Find(row, column);
  if (!tip) return {};
  if (tip->source == 0) return texts_.Text(tip->value);
  return sources_.Text(tip->source, tip->value);
}

bool ToolTipColumns::Has(std::size_t row, std::size_t column) const {
  const Tip* tip = Find(row, column);
  return tip && (tip->source != 0 || tip->value != 0);
}

void ToolTipColumns::InsertRow(std::size_t row) {
  for (std::vector<Tip>& tips : columns_) {
    if (!tips.empty()) tips.insert(tips.begin() + static_cast<std::ptrdiff_t>(row), Tip());
  }
  ++rows_;
}

void ToolTipColumns::Reserve(std::size_t rows) {
  reservedRows_ = rows;
  for (std::vector<Tip>& tips : columns_) {
    if (!tips.empty()) tips.reserve(rows);
  }
}

void ToolTipColumns::Clear() {
  columns_ = std::vector<std::vector<Tip>>();
  rows_ = 0;
  reservedRows_ = 0;
  texts_.Clear();
  sources_.Clear();
}
