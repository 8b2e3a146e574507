#pragma once

#include <QFont>
#include <QRect>
#include <cmath>

class QWidget;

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
  // Column widths of the templates' lists are pixels of the 8-point dialog font, whose average
  // character is 6 pixels wide; this is how much wider they are drawn in the font shown.
  double TemplatePixelScale() const { return averageCharWidth_ / 6.0; }
  int CharHeight() const { return charHeight_; }

 private:
  double averageCharWidth_;
  int charHeight_;
};

// What a push button of widget's style needs around its text, as the style sizes buttons.
int PushButtonTextMargin(const QWidget& widget);
