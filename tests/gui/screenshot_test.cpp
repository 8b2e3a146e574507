#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "GuiFixture.h"

namespace {

// Saves a picture of the window with the test statement loaded, for a person to look at:
// every text readable, umlauts right, nothing clipped or overlapping.
TEST_F(WindowFixture, ScreenshotWithAStatementLoaded) {
  Open();
  LoadStatement();
  const QString folder = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/import-window.png");
  const QPixmap picture = window->grab();
  ASSERT_TRUE(picture.save(path));
  const QImage saved(path);
  EXPECT_EQ(saved.size(), window->size() * picture.devicePixelRatio());
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

}  // namespace
