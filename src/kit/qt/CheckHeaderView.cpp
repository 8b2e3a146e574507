/*
 * Draws a header section with the style's check box as its icon when the model gives a check
 * state, and leaves other sections to QHeaderView. paintSection takes the icon from CheckIcon,
 * which renders each state once and keeps it. changeEvent drops both icons when style or palette
 * change, so the next paint renders them anew.
 */
#include "kit/qt/CheckHeaderView.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

CheckHeaderView::CheckHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // A QHeaderView created directly doesn't emit sectionClicked until this is switched on.
  setSectionsClickable(true);
  setSectionsMovable(false);
  setHighlightSections(false);
  setSortIndicatorShown(false);
}

QIcon CheckHeaderView::CheckIcon(bool checked) const {
  QIcon& icon = checked ? checked_ : unchecked_;
  if (!icon.isNull()) return icon;
  const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels: an indicator of 16 by 16 at ratio 2 needs 32 by 32, while the painting
  // below stays in logical units.
  QPixmap pixmap(QSize(width, height) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QStyleOptionButton box;
  box.initFrom(this);
  box.rect = QRect(0, 0, width, height);
  // Replaces the state taken from the widget, so that hover or focus at this moment isn't kept in
  // the cached icon.
  box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  QPainter painter(&pixmap);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
  painter.end();
  icon = QIcon(pixmap);
  return icon;
}

void CheckHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const QVariant state =
      model() ? model()->headerData(logicalIndex, orientation(), Qt::CheckStateRole) : QVariant();
  if (!state.isValid()) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  QStyleOptionHeader option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, logicalIndex);
  option.rect = rect;
  option.icon = CheckIcon(state.value<Qt::CheckState>() == Qt::Checked);
  option.iconAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

void CheckHeaderView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
    checked_ = QIcon();
    unchecked_ = QIcon();
  }
  QHeaderView::changeEvent(event);
}
