/*
 * Entry point of the windowed importer. Help is answered from the raw arguments, everything else
 * goes through ParseStartArguments, and only a line that reads leads to a QApplication and a
 * CImportApp. The app is told its settings folder, screenshot path and statement before
 * InitInstance runs, and its ExitCode afterwards becomes the process status.
 */
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "app/qt/CImportApp.h"

namespace {

// Apart from kHelp because an argument error prints this line without the long text, after the
// reason, on standard error.
constexpr const char* kUsage = "Usage: brisolux [--screenshot FILE] [--settings DIR] [STATEMENT]\n";
constexpr const char* kHelp =
    "\n"
    "Takes a PayPal account statement into the booking batch of the books that quorva serves\n"
    "on the D-Bus session bus. German user interface.\n"
    "\n"
    "STATEMENT (a CSV file) opens as the \"...\" button opens a chosen file, in place of the\n"
    "statement of the last session, and is remembered as the last statement at the close.\n"
    "\n"
    "Options:\n"
    "  --screenshot FILE  for scripts and machines without a display: every message box is\n"
    "                     answered with its default button at once; once the window has loaded\n"
    "                     it is closed as its close box does, and a picture (PNG) of the window\n"
    "                     with those boxes over it is saved to FILE\n"
    "  --settings DIR     the folder of settings.ini and rules.ini, in place of\n"
    "                     $XDG_CONFIG_HOME/Velmora/module/Brisolux (as brisolux-cli --settings);\n"
    "                     created when missing, with the files of a first start\n"
    "  --help             show this text\n"
    "  --                 what follows is the statement, even when it begins with '-'\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the message that no session bus answers was shown\n"
    "  1  the host is installed but not running (nothing saved)\n"
    "  2  added to the above with --screenshot when a message box appeared and was answered\n"
    "     with its default button (2 or 3; the picture shows the box)\n"
    "  4  the arguments do not read (the reason on standard error; no window)\n";

// Lies above 3, the highest status the help text gives for a run (1 plus the 2 for an answered
// box), so scripts can tell the two apart.
constexpr int kExitUsage = 4;

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display: help and argument errors need none.
  QStringList arguments;
  bool optionsEnded = false;
  // argv[0] goes into the list too, but is not tested as an option.
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && !optionsEnded) {
      // The "--" is itself passed on to the parser, and what follows is no longer tested: "--
      // --help" prints no help, while "--bad --help" does, since the parser has not run yet.
      optionsEnded = std::strcmp(argv[i], "--") == 0;
      if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
      }
    }
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  const StartArguments start = ParseStartArguments(arguments);
  if (!start.error.isEmpty()) {
    std::fprintf(stderr, "brisolux: %s\n%s(brisolux --help lists the arguments)\n",
                 start.error.toLocal8Bit().constData(), kUsage);
    return kExitUsage;
  }
  QApplication application(argc, argv);
  CImportApp app;
  if (!start.settingsFolder.isEmpty()) app.SetSettingsFolder(start.settingsFolder);
  if (!start.screenshotPath.isEmpty()) app.SetScreenshotPath(start.screenshotPath);
  app.SetStartStatement(start.statementPath);
  app.InitInstance();
  return app.ExitCode();
}
