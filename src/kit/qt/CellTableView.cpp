/*
 * Puts the table on screen through a model, a delegate and a header that it creates as its
 * children. Clicks on boxes and header sections come back as signals and are handed on to the
 * table. Row heights follow from font and style, column widths from the table's widths times
 * widthScale_.
 */
#include "kit/qt/CellTableView.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit/qt/CellDelegate.h"
#include "kit/qt/CellTableModel.h"
#include "kit/qt/CheckHeaderView.h"

// The table must outlive the view, whose model still calls it when destroyed.
CellTableView::CellTableView(CellTable& table, QWidget* parent)
    : QTableView(parent),
      table_(table),
      model_(new CellTableModel(table, this)),
      delegate_(new CellDelegate(this)),
      header_(new CheckHeaderView(this)),
      emptyText_(QString::fromUtf8("Keine Einträge vorhanden.")) {
  model_->SetSystemPalette(palette());
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);  // Tab leaves the list, as in a dialog
  setSortingEnabled(false);
  setShowGrid(true);
  setWordWrap(false);
  setAlternatingRowColors(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  ApplyMetrics();
  // The header has sections only once the model is set, and ColumnsReset tells of later changes,
  // so the first widths are applied directly.
  ApplyColumnWidths();

  connect(model_, &CellTableModel::ColumnsReset, this, &CellTableView::ApplyColumnWidths);
  connect(delegate_, &CellDelegate::CheckIndicatorClicked, this,
          &CellTableView::OnCheckIndicatorClicked);
  connect(this, &QAbstractItemView::clicked, this, &CellTableView::OnClicked);
  connect(header_, &QHeaderView::sectionClicked, this, &CellTableView::OnSectionClicked);
}

void CellTableView::SetEmptyText(const QString& text) {
  emptyText_ = text;
  viewport()->update();
}

QRect CellTableView::CheckIndicatorRect(int row, int column) const {
  const QModelIndex index = model_->index(row, column);
  if (!index.isValid()) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The style places the box within this rectangle, so it must be the cell's before CheckRect
  // runs.
  option.rect = visualRect(index);
  return delegate_->CheckRect(option, index);
}

void CellTableView::SetColumnWidthScale(double scale) {
  widthScale_ = scale;
  ApplyColumnWidths();
}

void CellTableView::ApplyColumnWidths() {
  for (int column = 0; column < table_.GetColumnCount(); ++column) {
    // Replaces any width the user has dragged. A width of 50 at scale 1.25 makes 62.5, rounded to
    // 63.
    header_->resizeSection(
        column, static_cast<int>(std::lround(table_.Column(column).width * widthScale_)));
  }
}

void CellTableView::ApplyMetrics() {
  // Every row has the same height, so the view never measures rows: 100,000 rows scroll freely.
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // The taller of text and box, plus 4 pixels: heights of 16 and 13 give rows of 20.
  verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), indicator) + 4);
  verticalHeader()->setMinimumSectionSize(1);
}

void CellTableView::OnCheckIndicatorClicked(const QModelIndex& index) {
  table_.ClickCheckbox(index.row(), index.column());
}

void CellTableView::OnClicked(const QModelIndex& index) {
  const int row = index.row(), column = index.column();
  // The edit triggers leave out clicks, so a single click opens the editor here, before the owner
  // hears of it.
  if (table_.IsEditable(row, column)) edit(index);
  emit CellClicked(row, column);
}

void CellTableView::OnSectionClicked(int column) {
  table_.ClickHeader(column);
  emit HeaderClicked(column);
}

void CellTableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // Goes by the count announced to the views, so the text agrees with the rows the base class has
  // just painted.
  if (model_->rowCount() > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(viewport()->rect(), Qt::AlignCenter, emptyText_);
}

void CellTableView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  switch (event->type()) {
    case QEvent::PaletteChange:
      // The model keeps its own copy of the palette and signals nothing when it is replaced, hence
      // the repaint that follows.
      model_->SetSystemPalette(palette());
      viewport()->update();
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
      ApplyMetrics();
      break;
    default:
      break;
  }
}
