/*
 * Measures a template's texts in the dialog's own font to find units in which they fit, and makes
 * the labels that show them.
 */
#include "app/qt/DialogTemplate.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

DialogUnits FitTemplateTexts(const QWidget& dialog, std::span<const DialogControl> controls) {
  DialogUnits units = DialogUnits::FromFont(dialog.font());
  const QFontMetrics metrics = dialog.fontMetrics();
  const int buttonExtra = PushButtonTextMargin(dialog);
  for (const DialogControl& control : controls) {
    const bool button =
        control.kind == ControlKind::Button || control.kind == ControlKind::DefaultButton;
    if (control.kind != ControlKind::Label && !button) continue;
    const int extra = button ? buttonExtra : 0;
    for (const QString& line : QString::fromUtf8(control.text).split(QLatin1Char('\n'))) {
      // Each pass starts from the units widened so far, so they only grow and the texts already
      // measured still fit.
      units = units.WidenedToFit(metrics.horizontalAdvance(line) + extra, control.width);
    }
  }
  return units;
}

QLabel* CreateTemplateLabel(const DialogControl& control, QWidget* parent) {
  const QString text = QString::fromUtf8(control.text);
  auto* label = new QLabel(text, parent);
  // Without this QLabel guesses the format and could read a text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(text.contains(QLatin1Char('\n')));
  return label;
}
