/*
 * Lets the style say where a cell's check box lies, and turns a left-button release inside that
 * rectangle into a signal instead of a change to the model.
 */
#include "kit/qt/CellDelegate.h"

#include <QApplication>
#include <QMouseEvent>

QRect CellDelegate::CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  // Fills in the features from the model's data; a cell without a check state has no indicator and
  // gets an empty rectangle, which contains no point.
  initStyleOption(&item, index);
  if (!(item.features & QStyleOptionViewItem::HasCheckIndicator)) return {};
  const QWidget* widget = item.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
}

bool CellDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (!CheckRect(option, index).contains(mouse->position().toPoint())) return false;
  // A double click on the box is eaten so that it neither edits nor toggles a second time.
  if (type == QEvent::MouseButtonRelease) emit CheckIndicatorClicked(index);
  return true;
}
