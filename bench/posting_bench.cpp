// The posting run (command 1002) over a generated statement: both passes with the real row
// check, the records of every active row, the one hand-over and the range advance, against the
// in-process host, so the figures are the module's own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/ImportDlg.h"
#include "kit/ScriptedScreen.h"
#include "support/FakeHost.h"
#include "support/StatementGenerator.h"

namespace {

constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";

// A main window with a generated statement of the given size loaded and ready to post.
class LoadedWindow {
 public:
  explicit LoadedWindow(int rows) {
    std::random_device entropy;
    dir_ = std::filesystem::temp_directory_path() /
           ("brisolux-posting-bench-" + std::to_string(entropy()));
    std::filesystem::create_directories(dir_);
    const std::filesystem::path statement = dir_ / "statement.csv";
    StatementOptions options;
    options.rows = rows;
    WriteStatement(statement, options);

    locator.host = &host;
    dlg = std::make_unique<CImportDlg>(screen, fields, dir_);
    dlg->OnInitDialog(locator);
    fields.SelectRangeIgnoreCase("RE");
    screen.fileChoices.push_back(statement.string());
    dlg->OnCommand(control::kChooseFile);
    ReplaceQuotesInBookingTexts();
    Reset();
  }
  ~LoadedWindow() {
    dlg.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The generated buyers' names hold quotation marks, which the run refuses; a user edits them.
  void ReplaceQuotesInBookingTexts() {
    CellTable& table = dlg->ImportTable();
    for (int row = 0; row < table.GetItemCount(); ++row) {
      std::string text = table.GetItemText(row, col::kText);
      if (text.find('"') == std::string::npos) continue;
      std::replace(text.begin(), text.end(), '"', '\'');
      table.SetEditable(row, col::kText, true);
      table.EndEdit(row, col::kText, text);
    }
  }
  void Reset() {
    host.calls.clear();
    host.batches.clear();
    screen.messages.clear();
  }

  ScriptedScreen screen;
  MemoryFields fields;
  FakeHost host;
  FakeHostLocator locator;
  std::unique_ptr<CImportDlg> dlg;

 private:
  std::filesystem::path dir_;
};

void BM_PostingRun(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)));
  std::size_t batchBytes = 0;
  for (auto _ : state) {
    window.dlg->OnCommand(control::kPostBookings);
    state.PauseTiming();
    if (window.screen.messages.size() != 1 || window.screen.messages[0].text != kPosted) {
      static std::string failure;  // outlives the run, for the report
      failure = window.screen.messages.empty() ? "no message" : window.screen.messages[0].text;
      state.ResumeTiming();
      state.SkipWithError(failure.c_str());
      break;
    }
    batchBytes = window.host.batches.at(0).size();
    window.Reset();
    state.ResumeTiming();
  }
  state.counters["batch_bytes"] = static_cast<double>(batchBytes);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PostingRun)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
