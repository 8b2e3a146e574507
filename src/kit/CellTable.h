#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/CellTextSource.h"
#include "kit/Colour.h"
#include "kit/ColourPalette.h"
#include "kit/TextArena.h"
#include "kit/ToolTipColumns.h"
#include "kit/ToolTipSource.h"

// The list-control kit, toolkit-free: a table of cells with text, text colour, background,
// check box (-1 none, 0 cleared, 1 ticked), editable flag and tool tip, and columns whose header
// may carry a check box. kit/qt/CellTableModel shows it on screen.
//
// Tables run to a million rows, so the cells are held packed, in 8 bytes each: the texts in one
// arena (short ones held once for all cells that show them), the colours as the number of their
// pair in the table's palette, and the tool tips apart, in the few columns that have them, as
// numbers of shared texts or of registered sources (a table has few distinct tool tips, many of
// them on many rows). Reads therefore give copies.

enum class Alignment { Left, Right, Center };

// A cell's contents, as CellAt reads them.
struct Cell {
  std::string text;
  std::string toolTip;
  Colour textColour = Colour::WindowText();
  Colour background = Colour::Window();
  std::int8_t check = -1;
  bool editable = false;
};

struct ColumnSpec {
  std::string title;
  Alignment alignment = Alignment::Left;
  int width = 0;                 // pixels
  std::int8_t headerCheck = -1;  // -1: no box in the header
};

// Told about changes so that a view can repaint; while drawing is off nothing is told, and
// switching it on again reports one reset.
class CellTableObserver {
 public:
  virtual ~CellTableObserver() = default;
  virtual void TableReset() = 0;
  virtual void CellChanged(int row, int column) = 0;
  virtual void HeaderChanged(int column) = 0;
};

// A user's change through the kit's own handling: an in-place edit, a box click, a header box
// click. The table has taken it already; its owner hears of it to keep its own state.
struct CellEdit {
  enum class Kind { Text, Check, HeaderCheck };
  Kind kind = Kind::Text;
  int row = -1;  // -1 for a header box
  int column = -1;
  std::string text;        // Text: the edited text
  std::int8_t check = -1;  // Check, HeaderCheck: the box's new state
};

class CellEditListener {
 public:
  virtual ~CellEditListener() = default;
  virtual void CellEdited(const CellEdit& edit) = 0;
};

class CellTable {
 public:
  // Columns.
  int InsertColumn(const std::string& title, Alignment alignment, int width);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  const ColumnSpec& Column(int column) const {
    return columns_.at(static_cast<std::size_t>(column));
  }
  void SetHeaderCheckbox(int column, std::int8_t state);
  std::int8_t GetHeaderCheckbox(int column) const;

  // Rows.
  void DeleteAllItems();
  int GetItemCount() const { return rowCount_; }
  // Inserts an empty row at index; its first cell gets text and colours.
  int InsertItem(int row, std::string_view text, Colour textColour, Colour background);
  void Reserve(std::size_t rows);
  // The bytes the cells' texts take now, and room for this many in all.
  std::size_t TextBytes() const { return texts_.LiveBytes(); }
  void ReserveTextBytes(std::size_t bytes) { texts_.Reserve(bytes); }

  // Cells. Reads of a cell outside the table give the empty text / -1 / false.
  void SetItemText(int row, int column, std::string_view text, Colour textColour,
                   Colour background);
  // New colours for the cell; its text stays as it is.
  void SetItemColours(int row, int column, Colour textColour, Colour background);
  std::string GetItemText(int row, int column) const;
  // The same text without a copy, for the table's many readers; valid until the table changes,
  // and a text its column's source makes only until the next one is read.
  std::string_view ItemText(int row, int column) const {
    const PackedCell* cell = Find(row, column);
    return cell ? TextOf(*cell, column) : std::string_view();
  }
  // The column's cells given a key (SetItemTextKey) show source's text for their key, made each
  // time it is read.
  void SetColumnTextSource(int column, std::shared_ptr<const CellTextSource> source);
  // The cell shows its column's source's text for key until a text is set into it: a text that
  // differs from the source's then takes its place.
  void SetItemTextKey(int row, int column, std::uint32_t key, Colour textColour, Colour background);
  void SetCheckbox(int row, int column, std::int8_t state);
  std::int8_t GetCheckbox(int row, int column) const;
  void SetEditable(int row, int column, bool editable);
  bool IsEditable(int row, int column) const;
  void SetItemToolTipText(int row, int column, std::string_view text);
  // The cell's tool tip becomes source's text for key, made each time it is read.
  void SetItemToolTipSource(int row, int column, std::shared_ptr<const ToolTipSource> source,
                            std::uint32_t key);
  std::string GetItemToolTipText(int row, int column) const;
  bool HasItemToolTip(int row, int column) const;
  // Everything about a cell at once; nothing outside the table.
  std::optional<Cell> CellAt(int row, int column) const;
  // A cell's parts one by one, for a view that asks for one at a time: whether the table has
  // the cell, and its colours (the defaults outside the table).
  bool HasCell(int row, int column) const { return Find(row, column) != nullptr; }
  Colour ItemTextColour(int row, int column) const;
  Colour ItemBackground(int row, int column) const;

  // Drawing on and off; calls nest.
  void SetRedraw(bool on);
  bool IsRedrawOn() const { return redrawOffDepth_ == 0; }

  // The kit's own click handling, before the owner's notification handler runs.
  // A click on a cell with a box toggles it and ticks the header box exactly when every row's
  // box in that column is ticked. Returns whether a box was toggled.
  bool ClickCheckbox(int row, int column);
  // A click on a header with a box toggles it and sets every row's box in the column to it.
  bool ClickHeader(int column);
  // The end of an in-place edit: the edited text becomes the cell's text, if it is editable.
  bool EndEdit(int row, int column, const std::string& text);

  void SetObserver(CellTableObserver* observer) { observer_ = observer; }
  // Who hears of the user's changes (ClickCheckbox, ClickHeader, EndEdit); none: nobody.
  void SetEditListener(CellEditListener* listener) { editListener_ = listener; }

 private:
  struct PackedCell {
    // A text of texts_, or with keyed set, the key of the column's source's text.
    TextArena::Ref text = TextArena::kEmpty;
    std::uint16_t colours = ColourPalette::kDefaultIndex;  // the pair's number in palette_
    std::int8_t check = -1;
    bool editable : 1 = false;
    bool keyed : 1 = false;
  };
  static_assert(sizeof(PackedCell) == 8);

  // Cells per row: the columns, or one before there are any.
  std::size_t RowWidth() const { return columns_.empty() ? 1 : columns_.size(); }
  PackedCell* MutableCell(int row, int column);
  const PackedCell* Find(int row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 ||
        static_cast<std::size_t>(column) >= RowWidth()) {
      return nullptr;
    }
    return &cells_[static_cast<std::size_t>(row) * RowWidth() + static_cast<std::size_t>(column)];
  }
  void SetText(PackedCell& cell, int column, std::string_view text);
  std::string_view TextOf(const PackedCell& cell, int column) const {
    return cell.keyed ? MadeText(cell, column) : texts_.View(cell.text);
  }
  // A keyed cell's text, made by its column's source.
  std::string_view MadeText(const PackedCell& cell, int column) const;
  void CompactTextsIfWorthIt();
  void NotifyCell(int row, int column);
  void NotifyHeader(int column);
  void NotifyRowsChanged();

  std::vector<ColumnSpec> columns_;
  std::vector<PackedCell> cells_;  // row by row, RowWidth() cells each
  int rowCount_ = 0;               // cells_.size() / RowWidth(), kept: every access checks it
  TextArena texts_;
  std::vector<std::shared_ptr<const CellTextSource>> textSources_;  // by column, where set
  // The last text a source made, which ItemText shows, and whose it is: a row's readers ask
  // for its text several times in a row.
  mutable std::string madeText_;
  mutable int madeColumn_ = -1;
  mutable std::uint32_t madeKey_ = 0;
  ColourPalette palette_;
  ToolTipColumns toolTips_;
  CellTableObserver* observer_ = nullptr;
  CellEditListener* editListener_ = nullptr;
  int redrawOffDepth_ = 0;
  bool changedWhileOff_ = false;
};

// Switches drawing off for the life of the object.
class RedrawLock {
 public:
  explicit RedrawLock(CellTable& table) : table_(table) { table_.SetRedraw(false); }
  ~RedrawLock() { table_.SetRedraw(true); }
  RedrawLock(const RedrawLock&) = delete;
  RedrawLock& operator=(const RedrawLock&) = delete;

 private:
  CellTable& table_;
};
