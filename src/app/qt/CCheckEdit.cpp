/*
 * Filters what is typed into a line edit. A key press is first reduced to the character it types,
 * then checked against the allowed set and the length limit, and finally inserted, refused with a
 * sound or left to QLineEdit. Text from an input method takes the same check, one character at a
 * time.
 */
#include "app/qt/CCheckEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool IsAsciiLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Counts code points, not UTF-16 units: a character beyond U+FFFF takes two QChars but counts once
// against maxLength.
qsizetype CountCharacters(const QString& text) {
  return text.toUcs4().size();
}

}  // namespace

char32_t TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:  // X11 gives it the text 127, yet it types nothing
      return 0;
    default:
      break;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Ctrl together with Alt is left out because Windows reports AltGr that way, and AltGr types
  // ordinary characters such as @.
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A &&
      key <= Qt::Key_Z) {
    return static_cast<char32_t>(key - Qt::Key_A + 1);
  }
  const QList<uint> text = event.text().toUcs4();
  return text.size() == 1 ? static_cast<char32_t>(text.first()) : 0;
}

CCheckEdit::CCheckEdit(QWidget* parent) : QLineEdit(parent) {}

bool CCheckEdit::AcceptsCharacter(char32_t c) const {
  if (c == 8 || c == 9) return true;
  if (!noFilter) {
    // One QChar holds only values up to 0xFFFF, so higher characters are looked up in the decoded
    // set.
    const bool listed = c <= 0xFFFF ? allowed.contains(QChar(static_cast<char16_t>(c)))
                                    : allowed.toUcs4().contains(static_cast<uint>(c));
    if (!listed && !(letters && IsAsciiLetter(c))) return false;
  }
  // Typing replaces the selection, so selected characters do not count: with maxLength 5, five
  // characters and two of them selected, 3 remain and one more fits.
  if (maxLength != -1 && CountCharacters(text()) - CountCharacters(selectedText()) >= maxLength) {
    return false;
  }
  return true;
}

void CCheckEdit::Refuse() {
  if (beep) {
    beep();
  } else {
    QApplication::beep();
  }
}

void CCheckEdit::keyPressEvent(QKeyEvent* event) {
  const char32_t c = TypedCharacter(*event);
  if (c == 0) {
    QLineEdit::keyPressEvent(event);  // not a character: cursor keys, Delete, Shift+Insert, ...
    return;
  }
  if (!AcceptsCharacter(c)) {
    Refuse();
    event->accept();
    return;
  }
  // With noFilter other control characters get this far too, so Ctrl+V (22) reaches QLineEdit's
  // own paste.
  if (c < 0x20) {
    QLineEdit::keyPressEvent(event);  // backspace and tab keep their own meaning
    return;
  }
  insert(QString::fromUcs4(&c, 1));
  event->accept();
}

void CCheckEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Characters composed by an input method are typed characters too.
  const QList<uint> typed = event->commitString().toUcs4();
  if (typed.isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // The base class gets the event without its committed text, which keeps the composition display
  // current but inserts nothing unchecked.
  QInputMethodEvent nothingCommitted(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&nothingCommitted);
  for (uint c : typed) {
    const auto character = static_cast<char32_t>(c);
    // Checked after each insertion, so the length limit can cut a commit short partway.
    if (AcceptsCharacter(character)) {
      insert(QString::fromUcs4(&character, 1));
    } else {
      Refuse();
    }
  }
}

void CCheckEdit::SelectAllAndShowCaret() {
  selectAll();  // leaves the caret at the end, which scrolls it into view
}

void CCheckEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  SelectAllAndShowCaret();
}

void CCheckEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  IsContentValid();
}

void CCheckEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  // Must follow the base handler, which places the caret and would clear the selection.
  SelectAllAndShowCaret();
}
