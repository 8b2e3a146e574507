#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/qt/ImportWindow.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "kit/qt/CellTableView.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

// The one QApplication of the test program, on the platform CTest chose (offscreen).
inline QApplication& GuiApplication() {
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

inline std::filesystem::path TestData(const char* name) {
  return std::filesystem::path(BRISOLUX_TEST_DATA) / name;
}

// Types text key by key; characters beyond ASCII arrive as the key's text, as from a keyboard
// layout that has them.
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Runs inspect on the next modal window once it is up.
inline void WhenModalShows(std::function<void(QWidget*)> inspect) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      inspect(modal);
    }
  });
  timer->start();
}

// Clicks on screen, where a user would.
inline void ClickCheckIndicator(CellTableView& view, int row, int column) {
  const QRect box = view.CheckIndicatorRect(row, column);
  ASSERT_FALSE(box.isEmpty()) << row << "," << column;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

inline void ClickCellMiddle(CellTableView& view, int row, int column) {
  const QRect cell = view.visualRect(view.model()->index(row, column));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

inline void ClickHeader(CellTableView& view, int column) {
  QHeaderView* header = view.horizontalHeader();
  const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

// The main window over an in-process host, its data folder in a fresh temporary folder. The
// statement of tests/data/gui-statement.csv holds: 0 transfer in, 1 purchase (rule 1),
// 2 sale (rule 2), 3 ignored, 4 transfer out, 5 purchase that no rule covers.
class WindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    locator.host = &host;
    host.accounts[1210].balanceCents = 1000;
    // Purchases get their debit account only from a rule naming "Fuchs", so row 5 fails.
    std::string rulesText = "[";  // appended: a literal before a temporary trips GCC 12
    rulesText += rules::kSection;
    rulesText += "]\n1=kauf|3400|Fuchs\n2=verkauf|8400|\n";
    WriteBytes(DataFolder() / "rules.ini", rulesText);
    window = std::make_unique<ImportWindow>(screen, DataFolder());
  }
  void TearDown() override { window.reset(); }

  std::filesystem::path DataFolder() const { return folder.Path(); }
  SettingsFile Settings() const { return SettingsFile(DataFolder() / "settings.ini"); }

  // Initialises against the host and shows the window.
  void Open() {
    ASSERT_EQ(window->Initialise(locator), CImportDlg::InitResult::Attached);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // Chooses the test statement with the "..." button.
  void LoadStatement() {
    screen.fileChoices.push_back(TestData("gui-statement.csv").string());
    QTest::mouseClick(window->Control(control::kChooseFile), Qt::LeftButton);
    ASSERT_TRUE(screen.fileChoices.empty());
  }

  CellTableView& View() { return window->TableView(); }
  CellTable& Table() { return window->Logic().ImportTable(); }
  QString FieldText(int controlId) const;

  TempFolder folder;
  ScriptedScreen screen;
  FakeHost host;
  FakeHostLocator locator;
  std::unique_ptr<ImportWindow> window;  // last: goes first
};

inline QString WindowFixture::FieldText(int controlId) const {
  auto* edit = qobject_cast<QLineEdit*>(window->Control(controlId));
  return edit ? edit->text() : QStringLiteral("<no edit field %1>").arg(controlId);
}
