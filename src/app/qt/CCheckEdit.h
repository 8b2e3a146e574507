#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

// A single-line edit field that refuses typed characters outside an allowed set and can limit
// its length. It selects its whole text on focus and on a click, so that a new number can be
// typed over the old one. Only typed characters are filtered: a paste from the context menu or
// with Shift+Insert passes as it is.
class CCheckEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CCheckEdit(QWidget* parent = nullptr);

  // Set directly by the owner after construction.
  bool letters = false;   // A-Z and a-z pass besides the allowed characters
  bool noFilter = false;  // no character is refused for what it is; the length limit stays
  int maxLength = -1;     // in characters; -1: no limit
  QString allowed;        // the characters that may be typed

  // Sounds the refusal; QApplication::beep unless the owner routes it elsewhere.
  std::function<void()> beep;

  // Asked when the field loses the focus.
  virtual bool IsContentValid() { return true; }

  // Whether typing c now would be accepted.
  bool AcceptsCharacter(char32_t c) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Refuse();
  void SelectAllAndShowCaret();
};

// The character a key press types, as the edit field of a Windows dialog receives it: Ctrl with
// a letter gives its control character (Ctrl+V is 22); 0 when the key types nothing (arrows,
// Delete, Home, ...). Enter and Escape type nothing here: the dialog takes them.
char32_t TypedCharacter(const QKeyEvent& event);
