/*
 * Types into a real CCheckEdit with simulated keys, clicks and input method events, and compares
 * the resulting text with the number of beeps. Before each TEST_F the fixture shows a new field
 * that accepts digits only and counts its beep callbacks; the tests then set its filter members
 * directly. Text and counter carry on within a test, so an expected beep count is a running total
 * unless the test resets it. The last test needs no widget and passes hand-built key events to
 * TypedCharacter.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "app/qt/CCheckEdit.h"

namespace {

class CheckEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }
  void SetUp() override {
    edit = new CCheckEdit(&form);
    other = new QLineEdit(&form);
    other->move(0, 40);
    edit->allowed = QStringLiteral("0123456789");
    edit->beep = [this] { ++beeps; };
    form.show();
    // Has to come before setFocus(): a widget in a window that is not shown yet cannot take the
    // focus. If the wait fails, googletest skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
  }
  void Type(const QString& text) { TypeText(edit, text); }
  void Ctrl(Qt::Key key) { QTest::keyClick(edit, key, Qt::ControlModifier); }

  QWidget form;
  CCheckEdit* edit = nullptr;
  QLineEdit* other = nullptr;  // somewhere else for the focus to be
  int beeps = 0;
};

TEST_F(CheckEditTest, DigitsOnlyFieldRefusesEveryOtherTypedCharacter) {
  struct Case {
    const char* typed;
    const char* text;
    int beeps;
  };
  // A refused character is dropped and the rest still goes in: in "1a2" the a costs one beep and
  // leaves "12". Ä is two bytes in the literal but one character after fromUtf8, hence one beep.
  const std::vector<Case> cases = {
      {"1a2", "12", 1},
      {"-5", "5", 1},
      {"1 2", "12", 1},
      {"1,5", "15", 1},
      {"1.5", "15", 1},
      {"Ä9", "9", 1},
      {"0123456789", "0123456789", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->clear();
    beeps = 0;
    Type(QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(CheckEditTest, LettersFlagAndNoFilterFlag) {
  edit->letters = true;
  Type(QStringLiteral("a1Zö-"));
  EXPECT_EQ(edit->text(), QStringLiteral("a1Z"));
  EXPECT_EQ(beeps, 2);

  edit->clear();
  beeps = 0;
  // Switched off so that only noFilter can let the x and the ö through.
  edit->letters = false;
  edit->noFilter = true;
  Type(QStringLiteral("x-ö 1"));
  EXPECT_EQ(edit->text(), QStringLiteral("x-ö 1"));
  EXPECT_EQ(beeps, 0);
}

TEST_F(CheckEditTest, EmptyAllowedSetRefusesAllButLettersUnderTheLettersFlag) {
  edit->allowed.clear();
  Type(QStringLiteral("1a"));
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(beeps, 2);
  // The counter is not reset: two refusals so far, then the 1 is refused again and the a passes,
  // which makes 3.
  edit->letters = true;
  Type(QStringLiteral("1a"));
  EXPECT_EQ(edit->text(), QStringLiteral("a"));
  EXPECT_EQ(beeps, 3);
}

TEST_F(CheckEditTest, MaximumLengthCountsTheSelectionAsReplaced) {
  edit->maxLength = 4;
  Type(QStringLiteral("12345"));
  EXPECT_EQ(edit->text(), QStringLiteral("1234"));
  EXPECT_EQ(beeps, 1);
  edit->setSelection(1, 2);  // "23"
  // Four characters less the two selected plus the new one make three, within the limit of 4, so
  // no beep is added.
  Type(QStringLiteral("9"));
  EXPECT_EQ(edit->text(), QStringLiteral("194"));
  EXPECT_EQ(beeps, 1);
  // Backspace always passes, also at the limit.
  Type(QStringLiteral("5"));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("194"));
  EXPECT_EQ(beeps, 1);
}

TEST_F(CheckEditTest, ControlShortcutsAreRefusedWithABeep) {
  QGuiApplication::clipboard()->setText(QStringLiteral("77"));
  Type(QStringLiteral("12"));
  edit->selectAll();
  for (Qt::Key key : {Qt::Key_V, Qt::Key_C, Qt::Key_X, Qt::Key_Z}) Ctrl(key);
  EXPECT_EQ(edit->text(), QStringLiteral("12"));  // neither pasted, cut nor undone
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("77"));  // nor copied
  EXPECT_EQ(beeps, 4);
}

TEST_F(CheckEditTest, ShiftInsertPastesUnfiltered) {
  QGuiApplication::clipboard()->setText(QStringLiteral("a-1"));
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("a-1"));
  EXPECT_EQ(beeps, 0);
}

TEST_F(CheckEditTest, CharactersFromAnInputMethodAreFilteredToo) {
  QInputMethodEvent composed(QString(), {});
  composed.setCommitString(QStringLiteral("1ä2"));
  QCoreApplication::sendEvent(edit, &composed);
  EXPECT_EQ(edit->text(), QStringLiteral("12"));
  EXPECT_EQ(beeps, 1);
}

TEST_F(CheckEditTest, ClickAndFocusSelectTheWholeText) {
  edit->setText(QStringLiteral("1210"));
  // SetUp already gave edit the focus; moving it away first makes the next call a real focus
  // change.
  other->setFocus();
  edit->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("1210"));

  edit->deselect();
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit->height() / 2));
  EXPECT_EQ(edit->selectedText(), QStringLiteral("1210"));
  Type(QStringLiteral("7"));  // replaces the selection
  EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST(TypedCharacterTest, KeysAsTheFieldReceivesThem) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    char32_t expected;
  };
  // Ctrl with a letter gives the letter's place in the alphabet, V 22 and C 3, whatever text the
  // event carries, even none. Return, Escape and Delete carry text yet give 0, while Backspace
  // keeps its 8.
  const std::vector<Case> cases = {
      {Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), U'1'},
      {Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"), 22},
      {Qt::Key_V, Qt::ControlModifier, QString(QChar(22)), 22},  // as X11 delivers it
      {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, QString(), 3},
      {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), 8},
      {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 0},
      {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), 0},
      {Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), 0},
      {Qt::Key_Left, Qt::NoModifier, QString(), 0},
      {Qt::Key_Insert, Qt::ShiftModifier, QString(), 0},
      {Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("ä"), U'ä'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(TypedCharacter(event), c.expected);
  }
}

}  // namespace
