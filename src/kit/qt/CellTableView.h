#pragma once

#include <QString>
#include <QTableView>

#include "kit/CellTable.h"

class CellDelegate;
class CellTableModel;
class CheckHeaderView;

// The cell table on screen: report view with grid lines, full-row single selection, check boxes
// and in-place editing, never sorted. The kit's own click handling runs first (toggling a box,
// starting an edit); then CellClicked / HeaderClicked tell the owner, as the list control's
// notifications do.
class CellTableView : public QTableView {
  Q_OBJECT

 public:
  explicit CellTableView(CellTable& table, QWidget* parent = nullptr);

  CellTableModel& Model() { return *model_; }
  CellTable& Table() { return table_; }
  // Shown centred while the table has no rows.
  void SetEmptyText(const QString& text);
  const QString& EmptyText() const { return emptyText_; }
  // Column widths are the table's pixel widths times this; they were chosen for a font whose
  // average character is this much narrower than the one shown.
  void SetColumnWidthScale(double scale);
  // The check box of a cell on screen, in viewport coordinates; empty without a box.
  QRect CheckIndicatorRect(int row, int column) const;

 signals:
  void CellClicked(int row, int column);
  void HeaderClicked(int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyColumnWidths();
  void ApplyMetrics();
  void OnCheckIndicatorClicked(const QModelIndex& index);
  void OnClicked(const QModelIndex& index);
  void OnSectionClicked(int column);

  CellTable& table_;
  CellTableModel* model_;
  CellDelegate* delegate_;
  CheckHeaderView* header_;
  QString emptyText_;
  double widthScale_ = 1.0;
};
