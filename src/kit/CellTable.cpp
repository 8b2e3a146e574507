#include "kit/CellTable.h"

#include <algorithm>

namespace {
const std::string kEmpty;

// Rows and columns are counted in int, as the list-control kit's callers count them; the checks
// before each use keep them in range.
std::size_t Slot(int index) {
  return static_cast<std::size_t>(index);
}
}  // namespace

int CellTable::InsertColumn(const std::string& title, Alignment alignment, int width) {
  columns_.push_back({title, alignment, width, -1});
  for (std::vector<Cell>& cells : rows_) cells.resize(columns_.size());
  NotifyHeader(static_cast<int>(columns_.size()) - 1);
  return static_cast<int>(columns_.size()) - 1;
}

void CellTable::SetHeaderCheckbox(int column, std::int8_t state) {
  if (column < 0 || column >= GetColumnCount()) return;
  columns_[Slot(column)].headerCheck = state;
  NotifyHeader(column);
}

std::int8_t CellTable::GetHeaderCheckbox(int column) const {
  if (column < 0 || column >= GetColumnCount()) return -1;
  return columns_[Slot(column)].headerCheck;
}

void CellTable::DeleteAllItems() {
  rows_.clear();
  if (observer_ && IsRedrawOn()) {
    observer_->TableReset();
  } else {
    changedWhileOff_ = true;
  }
}

int CellTable::InsertItem(int row, const std::string& text, Colour textColour, Colour background) {
  row = std::clamp(row, 0, GetItemCount());
  std::vector<Cell> cells(columns_.empty() ? 1 : columns_.size());
  cells[0].text = text;
  cells[0].textColour = textColour;
  cells[0].background = background;
  rows_.insert(rows_.begin() + row, std::move(cells));
  if (observer_ && IsRedrawOn()) {
    observer_->TableReset();
  } else {
    changedWhileOff_ = true;
  }
  return row;
}

Cell* CellTable::MutableCell(int row, int column) {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  std::vector<Cell>& cells = rows_[Slot(row)];
  if (column < 0 || column >= static_cast<int>(cells.size())) return nullptr;
  return &cells[Slot(column)];
}

const Cell* CellTable::CellAt(int row, int column) const {
  return const_cast<CellTable*>(this)->MutableCell(row, column);
}

void CellTable::SetItemText(int row, int column, const std::string& text, Colour textColour,
                            Colour background) {
  Cell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->text = text;
  cell->textColour = textColour;
  cell->background = background;
  NotifyCell(row, column);
}

const std::string& CellTable::GetItemText(int row, int column) const {
  const Cell* cell = CellAt(row, column);
  return cell ? cell->text : kEmpty;
}

void CellTable::SetCheckbox(int row, int column, std::int8_t state) {
  Cell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->check = state;
  NotifyCell(row, column);
}

std::int8_t CellTable::GetCheckbox(int row, int column) const {
  const Cell* cell = CellAt(row, column);
  return cell ? cell->check : -1;
}

void CellTable::SetEditable(int row, int column, bool editable) {
  Cell* cell = MutableCell(row, column);
  if (!cell || cell->editable == editable) return;
  cell->editable = editable;
  NotifyCell(row, column);
}

bool CellTable::IsEditable(int row, int column) const {
  const Cell* cell = CellAt(row, column);
  return cell && cell->editable;
}

void CellTable::SetItemToolTipText(int row, int column, const std::string& text) {
  Cell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->toolTip = text;
  NotifyCell(row, column);
}

const std::string& CellTable::GetItemToolTipText(int row, int column) const {
  const Cell* cell = CellAt(row, column);
  return cell ? cell->toolTip : kEmpty;
}

void CellTable::SetRedraw(bool on) {
  if (!on) {
    ++redrawOffDepth_;
    return;
  }
  if (redrawOffDepth_ == 0) return;
  if (--redrawOffDepth_ == 0 && changedWhileOff_) {
    changedWhileOff_ = false;
    if (observer_) observer_->TableReset();
  }
}

bool CellTable::ClickCheckbox(int row, int column) {
  Cell* cell = MutableCell(row, column);
  if (!cell || cell->check < 0) return false;
  cell->check = cell->check == 0 ? 1 : 0;
  NotifyCell(row, column);
  bool allTicked =
      std::all_of(rows_.begin(), rows_.end(), [column](const std::vector<Cell>& cells) {
        return column < static_cast<int>(cells.size()) && cells[Slot(column)].check == 1;
      });
  if (column < GetColumnCount() && columns_[Slot(column)].headerCheck >= 0) {
    SetHeaderCheckbox(column, allTicked ? 1 : 0);
  }
  return true;
}

bool CellTable::ClickHeader(int column) {
  if (column < 0 || column >= GetColumnCount() || columns_[Slot(column)].headerCheck < 0)
    return false;
  std::int8_t state = columns_[Slot(column)].headerCheck == 0 ? 1 : 0;
  RedrawLock lock(*this);
  columns_[Slot(column)].headerCheck = state;
  NotifyHeader(column);
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetCheckbox(row, column) >= 0) SetCheckbox(row, column, state);  // no box stays no box
  }
  return true;
}

bool CellTable::EndEdit(int row, int column, const std::string& text) {
  Cell* cell = MutableCell(row, column);
  if (!cell || !cell->editable) return false;
  cell->text = text;
  NotifyCell(row, column);
  return true;
}

void CellTable::NotifyCell(int row, int column) {
  if (!observer_) return;
  if (IsRedrawOn()) {
    observer_->CellChanged(row, column);
  } else {
    changedWhileOff_ = true;
  }
}

void CellTable::NotifyHeader(int column) {
  if (!observer_) return;
  if (IsRedrawOn()) {
    observer_->HeaderChanged(column);
  } else {
    changedWhileOff_ = true;
  }
}
