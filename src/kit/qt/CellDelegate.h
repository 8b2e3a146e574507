#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a CellTableView and reports a click on a cell's check box. The box is not
// toggled here: the view hands the click to the cell table, which owns the check states.
class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Where the style draws the check box of the cell, in view coordinates.
  QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 signals:
  void CheckIndicatorClicked(const QModelIndex& index);
};
