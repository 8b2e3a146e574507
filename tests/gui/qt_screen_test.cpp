/*
 * Checks the real message boxes and file dialogs by operating them from inside. Both calls block
 * until the dialog is answered, so each test first registers a callback with WhenModalShows and
 * then makes the call. The callback reads what is shown and ends the dialog; the test then
 * compares the copies and the returned answer. The last test covers Qt's own German button texts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <vector>

#include "GuiFixture.h"
#include "app/qt/CImportApp.h"
#include "kit/qt/QtScreen.h"

namespace {

// The application object has to exist before any widget is created, so the suite sets it up before
// its first test.
class QtScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }
  QtScreen screen;
};

TEST_F(QtScreenTest, MessageBoxesCaptionIconsButtonsAndAnswers) {
  struct Case {
    MsgButtons buttons;
    MsgIcon icon;
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButton pressed;
    MsgAnswer answer;
  };
  // ByButtons lets the buttons choose the icon: a warning for Ok and OkCancel, a question mark for
  // YesNo. An icon given explicitly wins, as Stop does with a lone Ok.
  const std::vector<Case> cases = {
      {MsgButtons::Ok, MsgIcon::ByButtons, QMessageBox::Warning, QMessageBox::Ok, MsgAnswer::Ok},
      {MsgButtons::OkCancel, MsgIcon::ByButtons, QMessageBox::Warning, QMessageBox::Cancel,
       MsgAnswer::Cancel},
      {MsgButtons::YesNo, MsgIcon::ByButtons, QMessageBox::Question, QMessageBox::Yes,
       MsgAnswer::Yes},
      {MsgButtons::YesNo, MsgIcon::ByButtons, QMessageBox::Question, QMessageBox::No,
       MsgAnswer::No},
      {MsgButtons::Ok, MsgIcon::Stop, QMessageBox::Critical, QMessageBox::Ok, MsgAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pressed));
    QString caption, text;
    // Starts with an icon that no case expects, so a callback that did not run is noticed.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalShows([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      // The click comes last because it ends the box; caption, text and icon are copied before it.
      box->button(c.pressed)->click();
    });
    const MsgAnswer answer =
        screen.ShowMessage("Datei <settings.ini>\nzurückgesetzt.", c.buttons, c.icon);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(caption, QStringLiteral("Brisolux"));
    EXPECT_EQ(text, QString::fromUtf8("Datei <settings.ini>\nzurückgesetzt."));
    EXPECT_EQ(icon, c.shownIcon);
  }
}

// A yes/no box has no Cancel button, so Escape has to stand for one of the two answers.
TEST_F(QtScreenTest, EscapeOnAQuestionAnswersNo) {
  WhenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_EQ(screen.ShowMessage("Soll die Datei repariert werden?", MsgButtons::YesNo),
            MsgAnswer::No);
}

TEST_F(QtScreenTest, FileDialogTitleAndTypes) {
  const OpenFileRequest request{
      "CSV-Datei öffnen", {{"Paypalimportdatei (*.csv)", "*.csv"}, {"Alle Dateien (*.*)", "*.*"}}};
  QString title;
  QStringList types, filters;
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    // This is the object name inside Qt's own file dialog, so the test needs that dialog and not
    // the desktop's native one.
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
    dialog->reject();
  });
  EXPECT_EQ(screen.ChooseFileToOpen(request), std::nullopt);
  EXPECT_EQ(title, QString::fromUtf8("CSV-Datei öffnen"));
  // Shown as written; "*.*" filters as "*", so names without a dot are listed as well.
  EXPECT_EQ(types, (QStringList{"Paypalimportdatei (*.csv)", "Alle Dateien (*.*)"}));
  // Qt reads the last parentheses as the pattern, so a second pair is added: "Alle Dateien (*.*)"
  // becomes "Alle Dateien (*.*) (*)". The combo box shows the name without it.
  EXPECT_EQ(filters, (QStringList{"Paypalimportdatei (*.csv) (*.csv)", "Alle Dateien (*.*) (*)"}));
}

TEST_F(QtScreenTest, FileDialogGivesTheChosenFullPath) {
  TempFolder folder;
  // The name has no dot, so a literal "*.*" pattern would not match it.
  const QString file = QString::fromStdString(folder.Path()) + QStringLiteral("/auszug");
  WriteBytes(file.toStdString(), "Datum\n");
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(file);
    // QFileDialog's own accept is protected; called through the base class, the virtual call still
    // reaches it.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(screen.ChooseFileToOpen({"CSV-Datei öffnen", {{"Alle Dateien (*.*)", "*.*"}}}),
            file.toStdString());
}

}  // namespace

namespace {

TEST(QtTranslationsTest, GermanDesktopShowsGermanButtons) {
  GuiApplication();
  QTranslator translator;
  ASSERT_TRUE(LoadQtTranslations(translator, QLocale(QLocale::German, QLocale::Germany)));
  // Installed before the box is built, because its buttons get their texts on creation.
  QCoreApplication::installTranslator(&translator);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Brisolux"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // The "&" marks the shortcut letter and is removed before comparing.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
            QStringLiteral("Abbrechen"));
  // The application outlives this test, so later tests must not inherit the German texts.
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace
