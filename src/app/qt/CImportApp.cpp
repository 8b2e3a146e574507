#include "app/qt/CImportApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>

#include "app/qt/AppIcon.h"
#include "app/qt/ImportWindow.h"
#include "config/DataFolder.h"
#include "host/dbus/DbusHostLocator.h"
#include "host/dbus/SessionBus.h"

namespace {

// String resource 100.
constexpr const char* kBusFailure =
    "OLE-Initialisierungsfehler. Stellen Sie sicher, dass die OLE-Bibliotheken in der richtigen "
    "Version vorliegen.";

// Long enough for the first paint of the window and its table.
constexpr int kScreenshotDelayMs = 500;
// How often a screenshot looks again whether the load has ended.
constexpr int kLoadWaitMs = 20;

}  // namespace

bool LoadQtTranslations(QTranslator& translator, const QLocale& locale) {
  return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool CImportApp::InitInstance() {
  // Message boxes and the file dialog speak the desktop's language.
  if (LoadQtTranslations(translator_, QLocale())) QCoreApplication::installTranslator(&translator_);
  QApplication::setWindowIcon(AppIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("org.brisolux.Brisolux"));

  if (!SessionBusAvailable()) {
    // Before the application is named, a box carries the executable's name.
    QtScreen::ShowMessageBox(nullptr, QCoreApplication::applicationName(), kBusFailure,
                             MsgButtons::Ok, MsgIcon::ByButtons);
    exitCode_ = 0;
    SaveScreenshot();
    return false;
  }
  QCoreApplication::setOrganizationName(QStringLiteral("Ostrafen"));
  QCoreApplication::setApplicationName(QStringLiteral("Brisolux"));

  DbusHostLocator locator;
  exitCode_ = RunMainWindow(
      screen_, locator, CreateDataFolder(AppDataFolder()),
      [this](ImportWindow& window) { RunModal(window); }, startStatement_);
  SaveScreenshot();
  return false;
}

int CImportApp::ExitCode() const {
  const bool answered = screenshot_ && screenshot_->AnsweredBoxes() > 0;
  return exitCode_ + (answered ? StartupScreenshot::kExitMessageShown : 0);
}

void CImportApp::SetScreenshotPath(const QString& path) {
  screenshot_ = std::make_unique<StartupScreenshot>(path);
}

void CImportApp::SaveScreenshot() {
  if (screenshot_ && !screenshot_->Save()) {
    qWarning("brisolux: the screenshot could not be saved");
  }
}

void CImportApp::RunModal(ImportWindow& window) {
  screen_.SetParentWindow(&window);
  if (screenshot_) {
    QTimer::singleShot(kScreenshotDelayMs, &window, [this, &window] { TakeScreenshot(window); });
  }
  window.exec();
  screen_.SetParentWindow(nullptr);
}

// The picture waits for a long statement's rows to be filled and its messages answered.
void CImportApp::TakeScreenshot(ImportWindow& window) {
  if (window.Logic().LoadUnfinished()) {
    QTimer::singleShot(kLoadWaitMs, &window, [this, &window] { TakeScreenshot(window); });
    return;
  }
  screenshot_->SetWindowPicture(window.grab());
  window.close();
}

int RunMainWindow(Screen& screen, HostLocator& locator, const std::filesystem::path& dataFolder,
                  const WindowRunner& run, const std::string& startStatement) {
  ImportWindow window(screen, dataFolder);
  window.Logic().SetStartStatement(startStatement);
  if (window.Initialise(locator) == CImportDlg::InitResult::ExitProcess) return 1;
  run(window);
  return 0;
}

StartArguments ParseStartArguments(const QStringList& arguments) {
  StartArguments parsed;
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size() && parsed.error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    if (!optionsEnded && argument == QStringLiteral("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && argument == QStringLiteral("--screenshot")) {
      if (i + 1 < arguments.size()) {
        parsed.screenshotPath = arguments[++i];
      } else {
        parsed.error = QStringLiteral("--screenshot needs a file name");
      }
    } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
      parsed.error = QStringLiteral("unknown option %1").arg(argument);
    } else if (argument.isEmpty()) {
      parsed.error = QStringLiteral("the statement's file name is empty");
    } else if (!parsed.statementPath.isEmpty()) {
      parsed.error = QStringLiteral("one statement at a time; %1 is one too many").arg(argument);
    } else {
      parsed.statementPath = QFileInfo(argument).absoluteFilePath();
    }
  }
  return parsed;
}
