/*
 * Starts the application against a D-Bus session address that leads nowhere and checks that
 * start-up ends with one warning box, exit code 0 and no main window.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "GuiFixture.h"
#include "app/qt/CImportApp.h"
#include "host/dbus/SessionBus.h"

namespace {

TEST(ImportAppTest, WithoutASessionBusTheStartEndsAfterTheResource100Text) {
  // Before anything in this process asks for the bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brisolux-test-bus");
  GuiApplication();
  if (SessionBusAvailable()) GTEST_SKIP() << "a session bus answered after all";
  const QString executableName = QCoreApplication::applicationName();

  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int windows = -1;
  // Armed before InitInstance, because the modal box holds that call until it is answered. The
  // callback copies what the box shows into locals and then clicks OK, which lets the start return
  // so that the checks below can run.
  WhenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    // Counted while the box is still up, so the box itself is the one window expected.
    windows = static_cast<int>(QApplication::topLevelWidgets().size());
    box->button(QMessageBox::Ok)->click();
  });
  CImportApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.ExitCode(), 0);
  EXPECT_EQ(text, QString::fromUtf8("OLE-Initialisierungsfehler. Stellen Sie sicher, dass die "
                                    "OLE-Bibliotheken in der richtigen Version vorliegen."));
  EXPECT_EQ(caption, executableName);  // the application is not named yet
  EXPECT_EQ(caption, QStringLiteral("test_gui"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(windows, 1);  // the box alone: no main window was made
}

}  // namespace
