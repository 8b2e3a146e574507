#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include "DebtorDialogFixture.h"
#include "GuiFixture.h"
#include "kit/qt/QtScreen.h"

namespace {

// Saves a picture of the window with the test statement loaded, for a person to look at:
// every text readable, umlauts right, nothing clipped or overlapping.
TEST_F(WindowFixture, ScreenshotWithAStatementLoaded) {
  Open();
  LoadStatement();
  const QString screenshots = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(screenshots));
  const QString path = screenshots + QStringLiteral("/import-window.png");
  const QPixmap picture = window->grab();
  ASSERT_TRUE(picture.save(path));
  const QImage saved(path);
  EXPECT_EQ(saved.size(), window->size() * picture.devicePixelRatio());
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

// Rows the host has booked already, recognised when the statement loads: their "Aktiv" boxes
// cleared and their text grey, for a person to look at. Screen readers (and this test) read where
// each was booked from the "Aktiv" cell's description.
TEST_F(WindowFixture, ScreenshotWithRecognisedRows) {
  host.posted = {{"7K1", {"7K1", "RE", 170}}, {"7K3", {"7K3", "RE", 172}}};
  Open();
  LoadStatement();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text.rfind("2 Zeilen des Kontoauszugs wurden bereits gebucht", 0),
            0u);
  for (int row : {0, 2}) {
    EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 0) << row;
    EXPECT_EQ(View().model()->index(row, col::kActive).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
  }
  EXPECT_EQ(View()
                .model()
                ->index(2, col::kActive)
                .data(Qt::AccessibleDescriptionRole)
                .toString()
                .toStdString(),
            "Bereits gebucht: Belegkreis RE, Belegnummer 172 (Transaktionscode 7K3)");
  View().clearSelection();
  const QString screenshots = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(screenshots));
  const QString path = screenshots + QStringLiteral("/import-window-recognised.png");
  const QPixmap picture = window->grab();
  ASSERT_TRUE(picture.save(path));
  EXPECT_EQ(QImage(path).size(), window->size() * picture.devicePixelRatio());
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

// The debtor dialog with three proposals, one of them left out (grey), for a person to look at.
TEST_F(DebtorDialogFixture, ScreenshotOfTheDebtorDialogWithThreeProposals) {
  Open();
  ClickCheckIndicator(View(), 2, 0);
  View().clearSelection();  // so that the picture shows the grey text, not the selection
  const QString screenshots = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(screenshots));
  const QString path = screenshots + QStringLiteral("/debtor-dialog.png");
  const QPixmap picture = form->grab();
  ASSERT_TRUE(picture.save(path));
  EXPECT_EQ(QImage(path).size(), form->size() * picture.devicePixelRatio());
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

// The box a command ends with when the host has gone during a posting, for a person to look at:
// the long text wrapped, nothing cut off, the stop icon.
TEST_F(WindowFixture, ScreenshotOfTheHostGoneMessage) {
  Open();
  QtScreen qtScreen;
  qtScreen.SetParentWindow(window.get());
  const QString screenshots = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(screenshots));
  const QString path = screenshots + QStringLiteral("/host-gone-message.png");
  QString shownText;
  WhenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    EXPECT_TRUE(box->grab().save(path));
    box->button(QMessageBox::Ok)->click();
  });
  const std::string text = std::string(kHostGoneText) + "\n\n" + kHostGoneOutcomeUnknownText;
  qtScreen.ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
  EXPECT_EQ(shownText, QString::fromStdString(text));
  EXPECT_FALSE(QImage(path).isNull());
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

}  // namespace
