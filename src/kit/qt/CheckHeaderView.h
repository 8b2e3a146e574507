#pragma once

#include <QHeaderView>
#include <QIcon>

// A horizontal header that shows a check box left of the title in every section for which the
// model answers Qt::CheckStateRole. Clicks are only reported (sectionClicked); the owner decides.
class CheckHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit CheckHeaderView(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void changeEvent(QEvent* event) override;

 private:
  QIcon CheckIcon(bool checked) const;

  mutable QIcon checked_;
  mutable QIcon unchecked_;
};
