// Loading a statement: the import session's read and fill (with its balance), beside a plain
// read-and-split of the same file as the floor, and both in one run for their ratio. Run from
// the release build:
//   build/release/bench/import_bench
//   build/release/bench/import_bench --benchmark_filter=FillAgainstFloor
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/MemoryFields.h"
#include "app/SessionView.h"
#include "host/ForwardingHost.h"
#include "import/StatementReader.h"
#include "session/ImportSession.h"
#include "support/FakeHost.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"

namespace {

// The statements' folder, removed at exit.
const TempFolder& BenchFolder() {
  static const TempFolder folder;
  return folder;
}

// One generated statement per size, written once.
const std::filesystem::path& StatementFile(int rows) {
  static std::map<int, std::filesystem::path> files;
  auto found = files.find(rows);
  if (found != files.end()) return found->second;
  std::filesystem::path path = BenchFolder() / ("statement-" + std::to_string(rows) + ".csv");
  StatementOptions options;
  options.rows = rows;
  if (!WriteStatement(path, options)) std::abort();
  return files.emplace(rows, path).first->second;
}

// Bytes in use: small blocks in the arena plus the large ones malloc maps on their own.
double HeapMegabytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double MaxRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The floor: the file's bytes, cut into lines and fields, nothing else.
void ReadAndSplit(const std::filesystem::path& path, StatementTable& table) {
  table.clear();
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) std::abort();
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  std::string_view text = bytes;
  table.ReserveText(text.size());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    table.AddRow();
    FieldReader fields(text.substr(start, end - start), ',');
    std::string_view field;
    while (fields.Next(field)) table.AddField(field);
    start = end + 1;
  }
}

void BM_PlainReadAndSplit(benchmark::State& state) {
  const std::filesystem::path& path = StatementFile(static_cast<int>(state.range(0)));
  StatementTable table;
  ReadAndSplit(path, table);  // warm-up: the heap's first growth is not the road's cost
  for (auto _ : state) {
    ReadAndSplit(path, table);
    benchmark::DoNotOptimize(table);
  }
  state.counters["rows"] = static_cast<double>(table.size() - 1);
}

// The module's reader alone: decoding, trimming, the statement table.
void BM_ReadStatementFile(benchmark::State& state) {
  const std::filesystem::path& path = StatementFile(static_cast<int>(state.range(0)));
  StatementTable table;
  ReadStatementTable(path, table);  // warm-up
  for (auto _ : state) {
    ReadStatementTable(path, table);
    benchmark::DoNotOptimize(table);
  }
}

void BM_ReadStatementAndFill(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  const std::filesystem::path& path = StatementFile(rows);
  FakeHost host;
  const TempFolder dataFolder;
  double heapBefore = HeapMegabytes();
  MemoryFields fields;
  ImportSession session(fields, SessionFiles::In(dataFolder.Path()));
  ShowSavedValues(session, fields);
  session.Attach(std::make_unique<ForwardingHost>(host));
  auto load = [&] {
    if (session.LoadStatement(path.string()) != StatementReadResult::Read) std::abort();
    return session.Fill();
  };
  load();  // warm-up
  ImportSession::RowsOutcome filled;
  for (auto _ : state) filled = load();
  if (session.Table().GetItemCount() != rows || !filled.balanceAfter) std::abort();
  state.counters["rows"] = rows;
  // What the loaded session holds: the statement and the import table.
  double heapLoaded = HeapMegabytes();
  StatementTable statementAlone;
  double heapBeforeStatement = HeapMegabytes();
  ReadStatementTable(path, statementAlone);
  double statementMb = HeapMegabytes() - heapBeforeStatement;
  state.counters["statement_MB"] = statementMb;
  state.counters["import_table_MB"] = heapLoaded - heapBefore - statementMb;
  state.counters["max_rss_MB"] = MaxRssMegabytes();
}

// The load and fill against the floor in one run, so that both see the same machine: each
// iteration reads and splits the file plainly, then loads and fills it in the session. The time
// reported is the fill's; "floor_ms" is the plain read's, "ratio" the fill's over it.
void BM_FillAgainstFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int rows = static_cast<int>(state.range(0));
  const std::filesystem::path& path = StatementFile(rows);
  FakeHost host;
  const TempFolder dataFolder;
  MemoryFields fields;
  ImportSession session(fields, SessionFiles::In(dataFolder.Path()));
  ShowSavedValues(session, fields);
  session.Attach(std::make_unique<ForwardingHost>(host));
  StatementTable plain;
  auto fill = [&] {
    if (session.LoadStatement(path.string()) != StatementReadResult::Read) std::abort();
    benchmark::DoNotOptimize(session.Fill());
  };
  ReadAndSplit(path, plain);  // warm-up of both roads
  fill();
  std::chrono::duration<double> floorTime{}, fillTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    ReadAndSplit(path, plain);
    benchmark::DoNotOptimize(plain);
    const auto split = Clock::now();
    fill();
    const auto filled = Clock::now();
    floorTime += split - start;
    fillTime += filled - split;
    state.SetIterationTime(std::chrono::duration<double>(filled - split).count());
  }
  if (session.Table().GetItemCount() != rows) std::abort();
  const double iterations = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorTime.count() * 1000.0 / iterations;
  state.counters["ratio"] = fillTime.count() / floorTime.count();
}

BENCHMARK(BM_FillAgainstFloor)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK(BM_PlainReadAndSplit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStatementFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStatementAndFill)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
