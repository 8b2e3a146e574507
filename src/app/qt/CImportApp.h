#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <filesystem>
#include <functional>
#include <memory>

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

 private:
  void RunModal(ImportWindow& window);
  void SaveScreenshot();

  QTranslator translator_;
  QtScreen screen_;
  std::unique_ptr<StartupScreenshot> screenshot_;
  int exitCode_ = 0;
};

// Loads Qt's own texts for the locale ("Ja", "Nein", "Abbrechen", the file dialog); false when
// there are none for it.
bool LoadQtTranslations(QTranslator& translator, const QLocale& locale);

// Runs the window modally; the program's runner is QDialog::exec.
using WindowRunner = std::function<void(ImportWindow&)>;

// Everything from the window's construction to its end: construct (data folder files, exit
// values, rules file), initialise against the host, run. Returns the process's exit code: 1 when
// the host is installed but not running (nothing saved, the window never shown), else 0.
int RunMainWindow(Screen& screen, HostLocator& locator, const std::filesystem::path& dataFolder,
                  const WindowRunner& run);
