#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/qt/StartupScreenshot.h"
#include "kit/qt/QtScreen.h"

class HostLocator;
class ImportWindow;

// The application object: start-up in order (translations, the session bus, the application's
// names, the main window), the modal main window, and the exit code.
class CImportApp {
 public:
  CImportApp() = default;

  // Always false: the process ends once the main window has closed. ExitCode says how.
  bool InitInstance();
  int ExitCode() const;

  // For scripts and machines without a display: from now on every message box is grabbed and
  // answered with its default button; once the window is painted its picture is taken and the
  // window is closed through its close box; InitInstance saves the picture at path before it
  // returns, and ExitCode adds StartupScreenshot::kExitMessageShown when a box was answered.
  void SetScreenshotPath(const QString& path);
  // The statement the window opens at start, as the "..." button opens a chosen file, in place
  // of the last statement; it is remembered as the last statement at the close.
  void SetStartStatement(const QString& path) { startStatement_ = path.toStdString(); }
  // The folder of settings.ini and rules.ini in place of the data folder (created when missing,
  // its files written as at a first start); empty: the data folder.
  void SetSettingsFolder(const QString& folder) { settingsFolder_ = folder.toStdString(); }

 private:
  std::filesystem::path SettingsFolder() const;
  void RunModal(ImportWindow& window);
  void TakeScreenshot(ImportWindow& window);
  void SaveScreenshot();

  QTranslator translator_;
  QtScreen screen_;
  std::unique_ptr<StartupScreenshot> screenshot_;
  std::string startStatement_;
  std::filesystem::path settingsFolder_;
  int exitCode_ = 0;
};

// The program's own arguments: [--screenshot FILE] [--settings DIR] [STATEMENT], where "--" ends
// the options. Qt's own options (-platform, -style, ...) are passed over, so that the arguments
// are read before the application object, which needs a display. The statement and the folder are
// made absolute, so that the path remembered at the close still names the statement from another
// folder.
struct StartArguments {
  QString screenshotPath;  // empty: no screenshot
  QString settingsFolder;  // empty: the data folder under XDG_CONFIG_HOME
  QString statementPath;   // empty: the last statement
  QString error;           // why the arguments do not read; empty when they do
};
StartArguments ParseStartArguments(const QStringList& arguments);

// Loads Qt's own texts for the locale ("Ja", "Nein", "Abbrechen", the file dialog); false when
// there are none for it.
bool LoadQtTranslations(QTranslator& translator, const QLocale& locale);

// Runs the window modally; the program's runner is QDialog::exec.
using WindowRunner = std::function<void(ImportWindow&)>;

// Everything from the window's construction to its end: construct (data folder files, exit
// values, rules file), initialise against the host (opening startStatement unless it is empty),
// run. Returns the process's exit code: 1 when the host is installed but not running (nothing
// saved, the window never shown), else 0.
int RunMainWindow(Screen& screen, HostLocator& locator, const std::filesystem::path& dataFolder,
                  const WindowRunner& run, const std::string& startStatement = {});
