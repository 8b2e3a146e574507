#pragma once

#include <QFont>
#include <QRect>

// Dialog units to pixels, as a dialog template is laid out: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its character height.
class DialogUnits {
 public:
  DialogUnits(int averageCharWidth, int charHeight)
      : averageCharWidth_(averageCharWidth), charHeight_(charHeight) {}
  // The average width is taken over the 52 letters A-Z and a-z, rounded.
  static DialogUnits FromFont(const QFont& font);

  int X(int units) const { return Scale(units, averageCharWidth_, 4); }
  int Y(int units) const { return Scale(units, charHeight_, 8); }
  QRect ToPixels(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
  }
  int AverageCharWidth() const { return averageCharWidth_; }
  int CharHeight() const { return charHeight_; }

 private:
  // units * base / divisor, rounded to the nearest pixel.
  static int Scale(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) /
                            divisor);
  }

  int averageCharWidth_;
  int charHeight_;
};
