#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "DebtorDialogFixture.h"
#include "GuiFixture.h"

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

}  // namespace
