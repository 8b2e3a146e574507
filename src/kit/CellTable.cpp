#include "kit/CellTable.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Rows and columns are counted in int, as the list-control kit's callers count them; the checks
// before each use keep them in range.
std::size_t Slot(int index) {
  return static_cast<std::size_t>(index);
}
}  // namespace

int CellTable::InsertColumn(const std::string& title, Alignment alignment, int width) {
  std::size_t oldWidth = RowWidth();
  columns_.push_back({title, alignment, width, -1});
  std::size_t newWidth = RowWidth();
  if (newWidth != oldWidth && !cells_.empty()) {
    // Rows widen: each keeps its cells and gets empty ones at its end.
    std::size_t rows = cells_.size() / oldWidth;
    std::vector<PackedCell> widened(rows * newWidth, NewCell());
    for (std::size_t row = 0; row < rows; ++row) {
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(row * oldWidth), oldWidth,
                  widened.begin() + static_cast<std::ptrdiff_t>(row * newWidth));
    }
    cells_ = std::move(widened);
  }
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
  // The memory goes back too: the next fill may be far smaller.
  cells_ = std::vector<PackedCell>();
  rowCount_ = 0;
  texts_.Clear();
  toolTips_.Clear();
  deferred_ = std::vector<DeferredToolTip>();
  freeDeferred_ = std::vector<std::uint32_t>();
  NotifyRowsChanged();
}

void CellTable::Reserve(std::size_t rows) {
  cells_.reserve(rows * RowWidth());
}

int CellTable::InsertItem(int row, std::string_view text, Colour textColour, Colour background) {
  row = std::clamp(row, 0, GetItemCount());
  // Appending, as a fill does row by row, needs no cells moved and no row built aside.
  const auto at = cells_.insert(
      cells_.begin() + static_cast<std::ptrdiff_t>(Slot(row) * RowWidth()), RowWidth(), NewCell());
  ++rowCount_;
  SetText(*at, text);
  at->textColour = palette_.IndexOf(textColour);
  at->background = palette_.IndexOf(background);
  NotifyRowsChanged();
  return row;
}

CellTable::PackedCell CellTable::NewCell() {
  PackedCell cell;
  cell.textColour = ColourPalette::kWindowTextIndex;
  cell.background = ColourPalette::kWindowIndex;
  return cell;
}

const CellTable::PackedCell* CellTable::Find(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0 || Slot(column) >= RowWidth()) {
    return nullptr;
  }
  return &cells_[Slot(row) * RowWidth() + Slot(column)];
}

CellTable::PackedCell* CellTable::MutableCell(int row, int column) {
  return const_cast<PackedCell*>(Find(row, column));
}

std::optional<Cell> CellTable::CellAt(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  if (!cell) return std::nullopt;
  return Cell{std::string(texts_.View(cell->text)), ToolTipOf(*cell), palette_.At(cell->textColour),
              palette_.At(cell->background),        cell->check,      cell->editable};
}

Colour CellTable::ItemTextColour(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? palette_.At(cell->textColour) : Colour::WindowText();
}

Colour CellTable::ItemBackground(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? palette_.At(cell->background) : Colour::Window();
}

void CellTable::SetText(PackedCell& cell, std::string_view text) {
  if (texts_.View(cell.text) == text) return;
  cell.text = texts_.Replace(cell.text, text);
  CompactTextsIfWorthIt();
}

// Rewritten texts leave gaps behind; once the gaps outweigh the texts, the live texts move into
// a fresh arena.
void CellTable::CompactTextsIfWorthIt() {
  if (!texts_.WorthCompacting()) return;
  TextArena compacted;
  compacted.Reserve(texts_.LiveBytes());
  for (PackedCell& cell : cells_) cell.text = compacted.Add(texts_.View(cell.text));
  texts_ = std::move(compacted);
}

void CellTable::SetItemText(int row, int column, std::string_view text, Colour textColour,
                            Colour background) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  SetText(*cell, text);
  cell->textColour = palette_.IndexOf(textColour);
  cell->background = palette_.IndexOf(background);
  NotifyCell(row, column);
}

void CellTable::SetItemColours(int row, int column, Colour textColour, Colour background) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->textColour = palette_.IndexOf(textColour);
  cell->background = palette_.IndexOf(background);
  NotifyCell(row, column);
}

std::string CellTable::GetItemText(int row, int column) const {
  return std::string(ItemText(row, column));
}

std::string_view CellTable::ItemText(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? texts_.View(cell->text) : std::string_view();
}

void CellTable::SetCheckbox(int row, int column, std::int8_t state) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->check = state;
  NotifyCell(row, column);
}

std::int8_t CellTable::GetCheckbox(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? cell->check : -1;
}

void CellTable::SetEditable(int row, int column, bool editable) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell || cell->editable == editable) return;
  cell->editable = editable;
  NotifyCell(row, column);
}

bool CellTable::IsEditable(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell && cell->editable;
}

void CellTable::SetItemToolTipText(int row, int column, std::string_view text) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  if ((cell->toolTip & kDeferred) != 0 || toolTips_.Text(cell->toolTip) != text) {
    const std::uint32_t tip = toolTips_.Acquire(text);
    if ((tip & kDeferred) != 0) throw std::length_error("too many distinct tool tips");
    ReleaseToolTip(*cell);
    cell->toolTip = tip;
  }
  NotifyCell(row, column);
}

void CellTable::SetItemToolTipSource(int row, int column,
                                     std::shared_ptr<const ToolTipSource> source,
                                     std::uint32_t key) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  if ((cell->toolTip & kDeferred) == 0) {
    toolTips_.Release(cell->toolTip);
    std::uint32_t index;
    if (!freeDeferred_.empty()) {
      index = freeDeferred_.back();
      freeDeferred_.pop_back();
    } else {
      if (deferred_.size() >= kDeferred) throw std::length_error("too many deferred tool tips");
      index = static_cast<std::uint32_t>(deferred_.size());
      deferred_.emplace_back();
    }
    cell->toolTip = kDeferred | index;
  }
  deferred_[cell->toolTip & ~kDeferred] = {std::move(source), key};
  NotifyCell(row, column);
}

void CellTable::ReleaseToolTip(PackedCell& cell) {
  if ((cell.toolTip & kDeferred) != 0) {
    const std::uint32_t index = cell.toolTip & ~kDeferred;
    deferred_[index] = {};
    freeDeferred_.push_back(index);
  } else {
    toolTips_.Release(cell.toolTip);
  }
  cell.toolTip = 0;
}

std::string CellTable::ToolTipOf(const PackedCell& cell) const {
  if ((cell.toolTip & kDeferred) == 0) return toolTips_.Text(cell.toolTip);
  const DeferredToolTip& tip = deferred_[cell.toolTip & ~kDeferred];
  return tip.source ? tip.source->Text(tip.key) : std::string();
}

std::string CellTable::GetItemToolTipText(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? ToolTipOf(*cell) : std::string();
}

bool CellTable::HasItemToolTip(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell && cell->toolTip != 0;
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
  PackedCell* cell = MutableCell(row, column);
  if (!cell || cell->check < 0) return false;
  cell->check = cell->check == 0 ? 1 : 0;
  NotifyCell(row, column);
  bool allTicked = true;
  for (int other = 0; other < GetItemCount() && allTicked; ++other) {
    allTicked = GetCheckbox(other, column) == 1;
  }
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
  PackedCell* cell = MutableCell(row, column);
  if (!cell || !cell->editable) return false;
  SetText(*cell, text);
  NotifyCell(row, column);
  return true;
}

void CellTable::NotifyRowsChanged() {
  if (observer_ && IsRedrawOn()) {
    observer_->TableReset();
  } else {
    changedWhileOff_ = true;
  }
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
