#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "app/qt/CImportApp.h"

namespace {

constexpr const char* kHelp =
    "Usage: brisolux [--screenshot FILE]\n"
    "\n"
    "Takes a PayPal account statement into the booking batch of the books that quorva serves\n"
    "on the D-Bus session bus. German user interface.\n"
    "\n"
    "Options:\n"
    "  --screenshot FILE  for scripts and machines without a display: every message box is\n"
    "                     answered with its default button at once; once the window has loaded\n"
    "                     it is closed as its close box does, and a picture (PNG) of the window\n"
    "                     with those boxes over it is saved to FILE\n"
    "  --help             show this text\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the message that no session bus answers was shown\n"
    "  1  the host is installed but not running (nothing saved)\n"
    "  2  added to the above with --screenshot when a message box appeared and was answered\n"
    "     with its default button (2 or 3; the picture shows the box)\n";

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  QApplication application(argc, argv);
  CImportApp app;
  // The only option is for scripts: --screenshot FILE saves the window's picture.
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype option = arguments.indexOf(QStringLiteral("--screenshot"));
  if (option > 0 && option + 1 < arguments.size()) app.SetScreenshotPath(arguments[option + 1]);
  app.InitInstance();
  return app.ExitCode();
}
