#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The list-control kit, toolkit-free: a table of cells with text, text colour, background,
// check box (-1 none, 0 cleared, 1 ticked), editable flag and tool tip, and columns whose header
// may carry a check box. kit/qt/CellTableModel shows it on screen.

class Colour {
 public:
  static constexpr Colour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Colour(Kind::Rgb, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
  }
  static constexpr Colour WindowText() { return Colour(Kind::WindowText, 0); }
  static constexpr Colour Window() { return Colour(Kind::Window, 0); }

  enum class Kind : std::uint8_t { Rgb, WindowText, Window };
  constexpr Kind kind() const { return kind_; }
  constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(rgb_ >> 16); }
  constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(rgb_ >> 8); }
  constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(rgb_); }
  constexpr bool operator==(const Colour&) const = default;

 private:
  constexpr Colour(Kind kind, std::uint32_t rgb) : rgb_(rgb), kind_(kind) {}
  std::uint32_t rgb_;
  Kind kind_;
};

enum class Alignment { Left, Right, Center };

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

class CellTable {
 public:
  // Columns.
  int InsertColumn(const std::string& title, Alignment alignment, int width);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  const ColumnSpec& Column(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
  void SetHeaderCheckbox(int column, std::int8_t state);
  std::int8_t GetHeaderCheckbox(int column) const;

  // Rows.
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  // Inserts an empty row at index; its first cell gets text and colours.
  int InsertItem(int row, const std::string& text, Colour textColour, Colour background);
  void Reserve(std::size_t rows) { rows_.reserve(rows); }

  // Cells. Reads of a cell outside the table give the empty text / -1 / false.
  void SetItemText(int row, int column, const std::string& text, Colour textColour,
                   Colour background);
  const std::string& GetItemText(int row, int column) const;
  void SetCheckbox(int row, int column, std::int8_t state);
  std::int8_t GetCheckbox(int row, int column) const;
  void SetEditable(int row, int column, bool editable);
  bool IsEditable(int row, int column) const;
  void SetItemToolTipText(int row, int column, const std::string& text);
  const std::string& GetItemToolTipText(int row, int column) const;
  const Cell* CellAt(int row, int column) const;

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

 private:
  Cell* MutableCell(int row, int column);
  void NotifyCell(int row, int column);
  void NotifyHeader(int column);

  std::vector<ColumnSpec> columns_;
  std::vector<std::vector<Cell>> rows_;
  CellTableObserver* observer_ = nullptr;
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
