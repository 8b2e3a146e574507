#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>

#include "kit/CellTable.h"

// The cell table as a Qt model: a view reads every cell from the table itself, so a table of
// 100,000 rows costs no per-cell objects. The model follows the table's changes as its
// observer; row and column counts are the ones last announced to the views, so a bulk change
// made while the table's drawing is off reaches the views as one update when it is switched on.
class CellTableModel : public QAbstractTableModel, private CellTableObserver {
  Q_OBJECT

 public:
  explicit CellTableModel(CellTable& table, QObject* parent = nullptr);
  ~CellTableModel() override;

  CellTable& Table() { return table_; }
  const CellTable& Table() const { return table_; }
  // The colours the table's system colours stand for.
  void SetSystemPalette(const QPalette& palette) { palette_ = palette; }
  QColor ToQColor(Colour colour) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Only the end of an in-place edit writes: the text goes to CellTable::EndEdit.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The columns were set up anew; a view applies their widths.
  void ColumnsReset();

 private:
  void TableReset() override;
  void CellChanged(int row, int column) override;
  void HeaderChanged(int column) override;

  CellTable& table_;
  QPalette palette_;
  int rows_ = 0;
  int columns_ = 0;
};
