/*
 * Answers a view's questions straight from the table and turns the table's observer calls into
 * Qt's model signals. rows_ and columns_ hold what the views have been told, which can lag behind
 * the table. TableReset brings the two together, and CellChanged and HeaderChanged fall back on it
 * when they meet a cell or column the views don't know yet. Edits go the other way, through
 * setData to the table.
 */
#include "kit/qt/CellTableModel.h"

#include <QBrush>

namespace {

Qt::Alignment ToQtAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// A negative value means no check box: the invalid QVariant makes the delegate and the header
// leave it out. 0 is unchecked, a positive value checked.
QVariant CheckStateOf(std::int8_t check) {
  if (check < 0) return {};
  return check == 0 ? Qt::Unchecked : Qt::Checked;
}

QVariant TextOrNothing(const std::string& text) {
  if (text.empty()) return {};
  return QString::fromStdString(text);
}

}  // namespace

CellTableModel::CellTableModel(CellTable& table, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      rows_(table.GetItemCount()),
      columns_(table.GetColumnCount()) {
  table_.SetObserver(this);
}

CellTableModel::~CellTableModel() {
  // The table has been given a pointer to this model, so it must outlive the model and is told
  // here to let go.
  table_.SetObserver(nullptr);
}

QColor CellTableModel::ToQColor(Colour colour) const {
  switch (colour.kind()) {
    case Colour::Kind::WindowText:
      return palette_.color(QPalette::Text);
    case Colour::Kind::Window:
      return palette_.color(QPalette::Base);
    case Colour::Kind::Rgb:
      break;
  }
  return QColor(colour.red(), colour.green(), colour.blue());
}

int CellTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int CellTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

// Each role reads only its own part of the cell: a painted cell is asked for many roles, and a
// tool tip may be written only when read.
QVariant CellTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), column = index.column();
  // Asked of the table itself, since rows_ may still count cells the table has already dropped.
  if (!table_.HasCell(row, column)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      const std::string_view text = table_.ItemText(row, column);
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::ForegroundRole:
      return QBrush(ToQColor(table_.ItemTextColour(row, column)));
    case Qt::BackgroundRole:
      return QBrush(ToQColor(table_.ItemBackground(row, column)));
    case Qt::CheckStateRole:
      return CheckStateOf(table_.GetCheckbox(row, column));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return TextOrNothing(table_.GetItemToolTipText(row, column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ToQtAlignment(table_.Column(column).alignment));
    default:
      return {};
  }
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= table_.GetColumnCount()) {
    return {};
  }
  const ColumnSpec& column = table_.Column(section);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(column.title);
    case Qt::CheckStateRole:
      return CheckStateOf(column.headerCheck);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ToQtAlignment(column.alignment));
    default:
      return {};
  }
}

Qt::ItemFlags CellTableModel::flags(const QModelIndex& index) const {
  if (!table_.HasCell(index.row(), index.column())) return Qt::NoItemFlags;
  // ItemIsUserCheckable is left out even for a cell with a box: CellDelegate signals the click and
  // CellTableView passes it to the table.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (table_.IsEditable(index.row(), index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool CellTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  // This emits no dataChanged; that signal comes from the observer methods below.
  return table_.EndEdit(index.row(), index.column(), value.toString().toStdString());
}

void CellTableModel::TableReset() {
  const int rows = table_.GetItemCount();
  const int columns = table_.GetColumnCount();
  // A different number of columns can't be told as rows added or removed, so the whole model is
  // reset. ColumnsReset follows endResetModel because the view then sizes sections that must
  // already exist.
  if (columns != columns_) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
    emit ColumnsReset();
    return;
  }
  // Same columns: rows are added or removed at the end and everything else repainted, so the
  // views keep their column widths and scroll position.
  if (rows > rows_) {
    // Qt wants the first and last row affected, and the begin call before the count changes. Going
    // from 5 rows to 8 inserts rows 5 to 7; going from 8 to 5 removes rows 5 to 7.
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  if (rows_ > 0 && columns_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  }
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void CellTableModel::CellChanged(int row, int column) {
  // A row past the announced count, say row 5 when rows_ is 5, has no valid index yet, so the
  // views must first learn of it.
  if (row >= rows_ || column >= columns_) {
    TableReset();
    return;
  }
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed);
}

void CellTableModel::HeaderChanged(int column) {
  if (column >= columns_ || table_.GetColumnCount() != columns_) {
    TableReset();
    return;
  }
  emit headerDataChanged(Qt::Horizontal, column, column);
}
