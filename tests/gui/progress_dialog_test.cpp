// The progress of a long load or posting on the desktop: a modal dialog titled "Brisolux" with
// "Abbrechen", shown only once the action has run for about a second; cancelling is taken until
// the action says it can no longer be undone.
#include "kit/qt/ProgressDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"

namespace {

QProgressDialog* ShownProgressDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(widget);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

class ProgressDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }
};

TEST_F(ProgressDialogTest, ShowsAfterASecondAndTakesACancelUntilTheHandOver) {
  ProgressDialog progress(nullptr, QStringLiteral("Kontoauszug wird geladen …"));
  EXPECT_TRUE(progress.Advance(0, 100));
  EXPECT_TRUE(progress.Advance(1, 100));
  EXPECT_EQ(ShownProgressDialog(), nullptr);  // a short action shows nothing

  QTest::qWait(1100);
  EXPECT_TRUE(progress.Advance(40, 100));
  QProgressDialog* dialog = ShownProgressDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brisolux"));
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Kontoauszug wird geladen …"));
  EXPECT_EQ(dialog->value(), 400);
  QPushButton* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
  const QString folder = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(dialog->grab().save(folder + QStringLiteral("/progress-dialog.png")));

  cancel->click();
  EXPECT_FALSE(progress.Advance(50, 100));  // the action hears of the cancel at its next step
}

TEST_F(ProgressDialogTest, NoCancelOnceTheActionCannotBeUndone) {
  ProgressDialog progress(nullptr, QStringLiteral("Buchungen werden übergeben …"));
  EXPECT_TRUE(progress.Advance(0, 10));
  QTest::qWait(1100);
  EXPECT_TRUE(progress.Advance(5, 10));
  ASSERT_NE(ShownProgressDialog(), nullptr);
  progress.EndCancelling();
  QProgressDialog* dialog = ShownProgressDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
  dialog->reject();  // Escape or the window's close: no longer a cancel
  EXPECT_TRUE(progress.Advance(10, 10));
}

// A message box in the middle of the action: no progress dialog shows while it is open, however
// long it waits, and the wait does not count towards the second; one that showed before shows
// again once the box is answered.
TEST_F(ProgressDialogTest, AnOpenQuestionIsNeverCovered) {
  ProgressDialog progress(nullptr, QStringLiteral("Kontoauszug wird geladen …"));
  EXPECT_TRUE(progress.Advance(0, 100));
  {
    const ProgressDialog::QuestionOpen asking;
    QTest::qWait(1100);
    EXPECT_TRUE(progress.Advance(10, 100));
    EXPECT_EQ(ShownProgressDialog(), nullptr);
  }
  EXPECT_TRUE(progress.Advance(11, 100));
  EXPECT_EQ(ShownProgressDialog(), nullptr);  // the answer's wait was no work

  QTest::qWait(1100);
  EXPECT_TRUE(progress.Advance(50, 100));
  ASSERT_NE(ShownProgressDialog(), nullptr);
  {
    const ProgressDialog::QuestionOpen asking;
    EXPECT_EQ(ShownProgressDialog(), nullptr);
    EXPECT_TRUE(progress.Advance(60, 100));
    EXPECT_EQ(ShownProgressDialog(), nullptr);
  }
  EXPECT_NE(ShownProgressDialog(), nullptr);
}

}  // namespace
