// The main window from its construction to the first paint of a 100,000-row import table: the
// data folder files, the exit values, the attach to an in-process host, the reading of the
// remembered statement, the fill of its first screen, then showing the window until the table
// has painted (the other rows follow, untimed). Also the cost of one page of scrolling through
// that table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <memory>
#include <random>
#include <string>

#include "app/qt/ImportWindow.h"
#include "config/Settings.h"
#include "kit/qt/CellTableView.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"

namespace {

// Notices the table's first paint after the window was shown.
class PaintWatcher : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void WaitForPaint(PaintWatcher& watcher) {
  while (!watcher.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A data folder whose settings remember a generated statement of `rows` rows.
class RememberedStatement {
 public:
  explicit RememberedStatement(int rows) {
    const std::string statement = folder_.Path() + "/statement.csv";
    StatementOptions options;
    options.rows = rows;
    WriteStatement(statement, options);
    SettingsFile settings(folder_.Path() + "/settings.ini");
    settings.WriteDefaultSettings();
    ExitValues values;
    values.lastImportFile = statement;
    settings.SaveSettings(values);
  }
  std::string Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

void BM_StartToFirstPaintedTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  RememberedStatement data(rows);
  FakeHost host;
  FakeHostLocator locator;
  locator.host = &host;
  for (auto _ : state) {
    ScriptedScreen screen;
    auto window = std::make_unique<ImportWindow>(screen, data.Folder());
    if (window->Initialise(locator) != CImportDlg::InitResult::Attached) {
      state.SkipWithError("not attached");
      return;
    }
    PaintWatcher watcher;
    window->TableView().viewport()->installEventFilter(&watcher);
    window->show();
    WaitForPaint(watcher);
    state.PauseTiming();
    // The rows below the first screen follow the paint.
    while (window->Logic().LoadUnfinished()) QCoreApplication::processEvents();
    if (window->TableView().model()->rowCount() != rows) state.SkipWithError("rows missing");
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_StartToFirstPaintedTable)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page down or a jump anywhere, painted: what scrolling through the table costs.
void BM_ScrollAndPaintPage(benchmark::State& state) {
  RememberedStatement data(100000);
  FakeHost host;
  FakeHostLocator locator;
  locator.host = &host;
  ScriptedScreen screen;
  ImportWindow window(screen, data.Folder());
  window.Initialise(locator);
  window.show();
  while (window.Logic().LoadUnfinished()) QCoreApplication::processEvents();
  CellTableView& view = window.TableView();
  QScrollBar* bar = view.verticalScrollBar();
  std::mt19937 random(7);
  for (auto _ : state) {
    bar->setValue(static_cast<int>(random() % static_cast<unsigned>(bar->maximum() + 1)));
    view.viewport()->repaint();
  }
}
BENCHMARK(BM_ScrollAndPaintPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
