#include <QApplication>
#include <QStringList>

#include "app/qt/CImportApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CImportApp app;
  // The only option is for the run script: --screenshot FILE saves the window's picture.
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype option = arguments.indexOf(QStringLiteral("--screenshot"));
  if (option > 0 && option + 1 < arguments.size()) app.SetScreenshotPath(arguments[option + 1]);
  app.InitInstance();
  return app.ExitCode();
}
