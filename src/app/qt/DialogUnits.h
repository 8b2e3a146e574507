#pragma once

#include <QFont>
#include <QRect>
#include <cmath>

// Dialog units to pixels, as a dialog template is laid out: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its character height.
class DialogUnits {
 public:
  DialogUnits(double averageCharWidth, int charHeight)
      : averageCharWidth_(averageCharWidth), charHeight_(charHeight) {}
  // The average width is taken over the 52 letters A-Z and a-z, rounded to whole pixels.
  static DialogUnits FromFont(const QFont& font);

  // The same units, widened just enough that a text of textWidth pixels fits into widthUnits.
  // Templates are drawn for one font; another font's texts run wider in proportion to its
  // average letter, and would be clipped.
  DialogUnits WidenedToFit(int textWidth, int widthUnits) const;

  int X(int units) const { return static_cast<int>(std::lround(units * averageCharWidth_ / 4)); }
  int Y(int units) const { return static_cast<int>(std::lround(units * charHeight_ / 8.0)); }
  QRect ToPixels(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
  }
  double AverageCharWidth() const { return averageCharWidth_; }
  int CharHeight() const { return charHeight_; }

 private:
  double averageCharWidth_;
  int charHeight_;
};
