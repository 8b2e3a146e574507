/*
 * Derives dialog units from a font's measurements and widens them for texts that run too long.
 */
#include "app/qt/DialogUnits.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

DialogUnits DialogUnits::FromFont(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Integer steps round to the nearest pixel: 390 pixels of letters give 15 half pixels, then (15
  // + 1) / 2 = 8.
  return DialogUnits((letters / 26 + 1) / 2, metrics.height());
}

// For 100 pixels in 50 units the average becomes 4 * 99.5 / 50 = 7.96, and X(50) rounds 99.5 up to
// 100; the loop makes up for floating-point results that fall just short.
DialogUnits DialogUnits::WidenedToFit(int textWidth, int widthUnits) const {
  if (widthUnits <= 0 || X(widthUnits) >= textWidth) return *this;
  // The smallest average width whose rounded pixel width holds the text.
  double average = 4.0 * (textWidth - 0.5) / widthUnits;
  while (DialogUnits(average, charHeight_).X(widthUnits) < textWidth) average += 1.0 / widthUnits;
  return DialogUnits(average, charHeight_);
}

int PushButtonTextMargin(const QWidget& widget) {
  const QStyle* style = widget.style();
  return style->pixelMetric(QStyle::PM_ButtonMargin) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}
