/*
 * Holds the table as one flat run of packed cells and tells an observer what changed. Cell setters
 * look their cell up through Find, do nothing when it lies outside the table, and otherwise change
 * it and then notify. Cell texts live in an arena or are made from a key, and the cell's keyed
 * flag decides how its number is read. While drawing is off, notices collapse into one flag, which
 * the outermost SetRedraw(true) turns into a single reset. The click and edit methods change the
 * table first and tell the edit listener last.
 */
#include "kit/CellTable.h"

#include <algorithm>

#include "kit/HugePages.h"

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
  // A table without columns already has one cell per row, so the first column takes those over and
  // nothing moves. Going from 2 to 3 columns with 4 rows copies 8 cells into 12, and row 1 moves
  // from index 2 to index 3.
  if (newWidth != oldWidth && !cells_.empty()) {
    // Rows widen: each keeps its cells and gets empty ones at its end.
    std::size_t rows = cells_.size() / oldWidth;
    std::vector<PackedCell> widened(rows * newWidth);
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

// Columns, their text sources and the palette stay, so a refill needs rows only.
void CellTable::DeleteAllItems() {
  // The memory goes back too: the next fill may be far smaller.
  cells_ = std::vector<PackedCell>();
  rowCount_ = 0;
  texts_.Clear();
  madeColumn_ = -1;
  toolTips_.Clear();
  NotifyRowsChanged();
}

// Room is counted with the present row width, so the columns belong first: 1000 rows reserved at
// one cell each hold only 200 rows of five.
void CellTable::Reserve(std::size_t rows) {
  cells_.reserve(rows * RowWidth());
  AdviseHugePages(cells_.data(), cells_.capacity() * sizeof(PackedCell));
  toolTips_.Reserve(rows);
}

int CellTable::InsertItem(int row, std::string_view text, Colour textColour, Colour background) {
  // A position outside the table lands at the nearer end: with 5 rows, -1 becomes 0 and 9 becomes
  // 5, which appends. The returned row is the one to use afterwards.
  row = std::clamp(row, 0, GetItemCount());
  // Appending, as a fill does row by row, needs no cells moved and no row built aside.
  const auto at =
      cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(Slot(row) * RowWidth()),
                    RowWidth(), PackedCell());
  ++rowCount_;
  // Tool tips are kept apart from the cells, so they have to shift too, or those below would show
  // on the wrong rows.
  toolTips_.InsertRow(Slot(row));
  SetText(*at, 0, text);
  at->colours = palette_.IndexOf(textColour, background);
  NotifyRowsChanged();
  return row;
}

// The pointer is good only until cells are inserted, widened or dropped; compacting the texts
// changes cells in place and leaves it valid.
CellTable::PackedCell* CellTable::MutableCell(int row, int column) {
  return const_cast<PackedCell*>(Find(row, column));
}

std::optional<Cell> CellTable::CellAt(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  if (!cell) return std::nullopt;
  return Cell{std::string(TextOf(*cell, column)),
              toolTips_.Text(Slot(row), Slot(column)),
              palette_.TextColour(cell->colours),
              palette_.Background(cell->colours),
              cell->check,
              cell->editable};
}

Colour CellTable::ItemTextColour(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? palette_.TextColour(cell->colours) : Colour::WindowText();
}

Colour CellTable::ItemBackground(int row, int column) const {
  const PackedCell* cell = Find(row, column);
  return cell ? palette_.Background(cell->colours) : Colour::Window();
}

void CellTable::SetText(PackedCell& cell, int column, std::string_view text) {
  // Compared with the text shown, so a keyed cell given its source's own text stays keyed.
  if (TextOf(cell, column) == text) return;
  // A keyed cell holds a key, not an arena reference, so the empty text stands in as the one
  // replaced.
  cell.text = texts_.Replace(cell.keyed ? TextArena::kEmpty : cell.text, text);
  cell.keyed = false;
  // Last, because compacting reads this cell too: with keyed still set it would be passed over and
  // keep a reference into the old arena.
  CompactTextsIfWorthIt();
}

std::string_view CellTable::MadeText(const PackedCell& cell, int column) const {
  const auto slot = Slot(column);
  if (slot >= textSources_.size() || !textSources_[slot]) return {};
  // One text is kept, under its column and key, so cells of a column with equal keys share it.
  // Column -1 matches no cell and so means that nothing is kept.
  if (madeColumn_ != column || madeKey_ != cell.text) {
    textSources_[slot]->Text(cell.text, madeText_);
    madeColumn_ = column;
    madeKey_ = cell.text;
  }
  return madeText_;
}

void CellTable::SetColumnTextSource(int column, std::shared_ptr<const CellTextSource> source) {
  if (column < 0 || column >= GetColumnCount()) return;
  if (textSources_.size() <= Slot(column)) textSources_.resize(Slot(column) + 1);
  textSources_[Slot(column)] = std::move(source);
  // The kept text may be the old source's for the same column and key, and would otherwise still
  // be shown.
  madeColumn_ = -1;
  NotifyRowsChanged();
}

void CellTable::SetItemTextKey(int row, int column, std::uint32_t key, Colour textColour,
                               Colour background) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  if (!cell->keyed) {
    // Its own text goes: an empty one in its place lets the arena count the old one as waste.
    cell->text = texts_.Replace(cell->text, {});
    CompactTextsIfWorthIt();
  }
  // Set before the key is stored: a key in a cell not marked keyed would be looked up as an arena
  // reference when compacting.
  cell->keyed = true;
  cell->text = key;
  cell->colours = palette_.IndexOf(textColour, background);
  NotifyCell(row, column);
}

// Rewritten texts leave gaps behind; once the gaps outweigh the texts, the live texts move into
// a fresh arena (which also drops the short texts no cell shows any more).
void CellTable::CompactTextsIfWorthIt() {
  if (!texts_.WorthCompacting()) return;
  TextArena compacted;
  compacted.Reserve(texts_.LiveBytes());
  for (PackedCell& cell : cells_) {
    // References hold only for the arena that gave them, so each one is renewed here, while keys
    // stay as they are. No reference or view into texts_ may be kept across this call.
    if (!cell.keyed) cell.text = compacted.Add(texts_.View(cell.text));
  }
  texts_ = std::move(compacted);
}

void CellTable::SetItemText(int row, int column, std::string_view text, Colour textColour,
                            Colour background) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  SetText(*cell, column, text);
  cell->colours = palette_.IndexOf(textColour, background);
  NotifyCell(row, column);
}

void CellTable::SetItemColours(int row, int column, Colour textColour, Colour background) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell) return;
  cell->colours = palette_.IndexOf(textColour, background);
  NotifyCell(row, column);
}

std::string CellTable::GetItemText(int row, int column) const {
  return std::string(ItemText(row, column));
}

// The header box stays as it is and the edit listener hears nothing, which lets ClickHeader report
// one edit instead of one per row.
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
  // Slot would turn a negative index into a huge one, so the range check has to come first.
  if (!HasCell(row, column)) return;
  toolTips_.SetText(Slot(row), Slot(column), text);
  NotifyCell(row, column);
}

void CellTable::SetItemToolTipSource(int row, int column,
                                     std::shared_ptr<const ToolTipSource> source,
                                     std::uint32_t key) {
  if (!HasCell(row, column)) return;
  toolTips_.SetSource(Slot(row), Slot(column), std::move(source), key);
  NotifyCell(row, column);
}

std::string CellTable::GetItemToolTipText(int row, int column) const {
  return HasCell(row, column) ? toolTips_.Text(Slot(row), Slot(column)) : std::string();
}

bool CellTable::HasItemToolTip(int row, int column) const {
  return HasCell(row, column) && toolTips_.Has(Slot(row), Slot(column));
}

void CellTable::SetRedraw(bool on) {
  if (!on) {
    ++redrawOffDepth_;
    return;
  }
  // A surplus switch-on is ignored, so the depth never goes below zero. After off, off, on, on,
  // only the second on can report the reset, and only if something changed.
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
  // A row without a box reads -1 and so counts as not ticked, which keeps the header box cleared.
  // The loop stops at the first such row.
  for (int other = 0; other < GetItemCount() && allTicked; ++other) {
    allTicked = GetCheckbox(other, column) == 1;
  }
  // Before any column exists, rows still have a cell at column 0, so a cell that was found does
  // not prove that columns_ has an entry.
  if (column < GetColumnCount() && columns_[Slot(column)].headerCheck >= 0) {
    SetHeaderCheckbox(column, allTicked ? 1 : 0);
  }
  if (editListener_)
    editListener_->CellEdited({CellEdit::Kind::Check, row, column, {}, cell->check});
  return true;
}

bool CellTable::ClickHeader(int column) {
  if (column < 0 || column >= GetColumnCount() || columns_[Slot(column)].headerCheck < 0)
    return false;
  std::int8_t state = columns_[Slot(column)].headerCheck == 0 ? 1 : 0;
  // The lock lasts until the method returns, so the listener below runs with drawing off. The
  // observer then gets one reset, which also covers what the listener changed in the table.
  RedrawLock lock(*this);
  columns_[Slot(column)].headerCheck = state;
  NotifyHeader(column);
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetCheckbox(row, column) >= 0) SetCheckbox(row, column, state);  // no box stays no box
  }
  if (editListener_)
    editListener_->CellEdited({CellEdit::Kind::HeaderCheck, -1, column, {}, state});
  return true;
}

// The listener is told even when the text is unchanged. The cell's colours stay, and a keyed cell
// takes the edited text as its own if it differs from the source's.
bool CellTable::EndEdit(int row, int column, const std::string& text) {
  PackedCell* cell = MutableCell(row, column);
  if (!cell || !cell->editable) return false;
  SetText(*cell, column, text);
  NotifyCell(row, column);
  if (editListener_) editListener_->CellEdited({CellEdit::Kind::Text, row, column, text, -1});
  return true;
}

// Without an observer the flag is raised even with drawing on, so rows filled earlier are reported
// to an observer set later, once drawing has gone off and on again.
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
