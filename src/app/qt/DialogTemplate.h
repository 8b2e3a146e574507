#pragma once

#include <span>

#include "app/qt/DialogUnits.h"

class QLabel;
class QWidget;

// What a control of a dialog template is.
enum class ControlKind { AccountEdit, Edit, Button, DefaultButton, RangeBox, Table, Label, Frame };

// Options of an edit field.
inline constexpr unsigned kAlignRight = 1, kReadOnly = 2;
inline constexpr int kNoControl = -1;

// One control of a dialog template: place and size in dialog units; a label names the field it
// belongs to (buddy), so that screen readers read the field by the label's text.
struct DialogControl {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;
  unsigned options = 0;
  int buddy = kNoControl;
};

// The units of dialog's font, widened so that every label and button text of the template fits
// its control (each line of a text of several lines).
DialogUnits FitTemplateTexts(const QWidget& dialog, std::span<const DialogControl> controls);
// A template's label: plain text from the top left, wrapped when its text has several lines.
QLabel* CreateTemplateLabel(const DialogControl& control, QWidget* parent);
