#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <filesystem>
#include <functional>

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
  int ExitCode() const { return exitCode_; }

  // For the run script on a virtual display: once the window is painted its picture is saved
  // there and the window is closed through its close box.
  void SetScreenshotPath(const QString& path) { screenshotPath_ = path; }

 private:
  void RunModal(ImportWindow& window);

  QTranslator translator_;
  QtScreen screen_;
  QString screenshotPath_;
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
