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
      screen_, locator, SettingsFolder(), [this](ImportWindow& window) { RunModal(window); },
      startStatement_);
  SaveScreenshot();
  return false;
}

std::filesystem::path CImportApp::SettingsFolder() const {
  if (settingsFolder_.empty()) return CreateDataFolder(AppDataFolder());
  // When it cannot be made, writing the settings into it fails and says so, as in the data folder.
  std::error_code ignored;
  std::filesystem::create_directories(settingsFolder_, ignored);
  return settingsFolder_;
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

namespace {

// Qt's own options (QGuiApplication, QApplication and the X11 platform), which QApplication takes
// out of the arguments. Those that take a value take the next argument or one after "=".
const QStringList kQtOptionsWithValue = {"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "geometry",
                                         "qwindowicon",
                                         "icon",
                                         "qwindowtitle",
                                         "title",
                                         "session",
                                         "display",
                                         "name",
                                         "style",
                                         "stylesheet"};
const QStringList kQtFlags = {"reverse", "widgetcount", "nograb",       "dograb",
                              "sync",    "testability", "qmljsdebugger"};

// How many arguments from i on are one of Qt's options (with its value); 0 when it is none. Qt
// takes them with one dash or two.
qsizetype QtOptionLength(const QStringList& arguments, qsizetype i) {
  QString name = arguments[i];
  if (!name.startsWith(QLatin1Char('-'))) return 0;
  name.remove(0, name.startsWith(QStringLiteral("--")) ? 2 : 1);
  const qsizetype equals = name.indexOf(QLatin1Char('='));
  if (equals >= 0) name.truncate(equals);
  if (kQtFlags.contains(name)) return 1;
  if (!kQtOptionsWithValue.contains(name)) return 0;
  return equals >= 0 || i + 1 >= arguments.size() ? 1 : 2;
}

void TakeStatement(StartArguments& parsed, const QString& argument) {
  if (argument.isEmpty()) {
    parsed.error = QStringLiteral("the statement's file name is empty");
  } else if (!parsed.statementPath.isEmpty()) {
    parsed.error = QStringLiteral("one statement at a time; %1 is one too many").arg(argument);
  } else {
    parsed.statementPath = QFileInfo(argument).absoluteFilePath();
  }
}

// The value of --screenshot or --settings, the argument after it.
void TakeOptionValue(StartArguments& parsed, const QString& option, const QStringList& arguments,
                     qsizetype valueAt) {
  const bool settings = option == QStringLiteral("--settings");
  if (valueAt >= arguments.size() || arguments[valueAt].isEmpty()) {
    parsed.error = settings ? QStringLiteral("--settings needs a folder")
                            : QStringLiteral("--screenshot needs a file name");
  } else if (settings) {
    parsed.settingsFolder = QFileInfo(arguments[valueAt]).absoluteFilePath();
  } else {
    parsed.screenshotPath = arguments[valueAt];
  }
}

}  // namespace

StartArguments ParseStartArguments(const QStringList& arguments) {
  StartArguments parsed;
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size() && parsed.error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    if (!optionsEnded) {
      if (argument == QStringLiteral("--")) {
        optionsEnded = true;
        continue;
      }
      if (const qsizetype qtOption = QtOptionLength(arguments, i); qtOption > 0) {
        i += qtOption - 1;
        continue;
      }
      if (argument == QStringLiteral("--screenshot") || argument == QStringLiteral("--settings")) {
        TakeOptionValue(parsed, argument, arguments, ++i);
        continue;
      }
      if (argument.startsWith(QLatin1Char('-'))) {
        parsed.error = QStringLiteral("unknown option %1").arg(argument);
        continue;
      }
    }
    TakeStatement(parsed, argument);
  }
  return parsed;
}
