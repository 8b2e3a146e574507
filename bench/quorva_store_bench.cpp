// quorva's own share of a posting: parsing a batch text and storing it in one transaction, in
// process and without the bus, so that its cost shows apart from the transport's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Books.h"
#include "HostService.h"
#include "support/DemoBatch.h"
#include "support/TempFolder.h"

namespace {

// The path of new demo books.
const std::string& Created(const std::string& path) {
  Books::Create(path, 2012, true);
  return path;
}

// Demo books in a temporary folder, with the host's service over them, and a batch to store.
struct StoreRun {
  explicit StoreRun(std::size_t lines) : records(DemoBatchText(lines)) {}

  TempFolder folder;
  Books books{Created(folder.Path() + "/books.db")};
  HostService service{books};
  std::string records;
};

void SetCounters(benchmark::State& state, const StoreRun& run) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(run.records.size()));
}

void BM_ParseAndStoreBatch(benchmark::State& state) {
  StoreRun run(static_cast<std::size_t>(state.range(0)));
  HostService& service = run.service;
  for (auto _ : state) {
    if (service.AddBookingsToBatch("bench", run.records) != 0) {
      state.SkipWithError("the host refused the batch");
      break;
    }
  }
  SetCounters(state, run);
}

BENCHMARK(BM_ParseAndStoreBatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A head line starts with its date; the lines that continue a sale start with ";".
std::int32_t HeadLines(const std::string& records) {
  std::int32_t heads = records.empty() || records[0] == ';' ? 0 : 1;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i - 1] == '\n' && records[i] != ';') ++heads;
  return heads;
}

// Distinct codes in no order, as a statement's are: serial numbers, scrambled into code.
void ScrambleCode(std::uint64_t serial, std::string& code) {
  std::uint64_t x = serial * 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char& c : code) c = kHex[(x = x * 6364136223846793005u + 1442695040888963407u) >> 60];
}

// The same with PostBatch: the range checked and advanced, and one transaction code per head line
// stored and indexed.
void BM_PostBatchWithCodes(benchmark::State& state) {
  StoreRun run(static_cast<std::size_t>(state.range(0)));
  HostService& service = run.service;
  const std::int32_t heads = HeadLines(run.records);
  std::vector<std::string> codes;
  std::uint64_t serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    codes.clear();
    // Made where they lie: the code is longer than a short string, and is not moved.
    for (std::int32_t i = 0; i < heads; ++i) ScrambleCode(++serial, codes.emplace_back(17, '0'));
    const std::int32_t first = service.GetDocumentNumber("RE");
    // The head lines carry the numbers the range stands at now.
    run.records = DemoBatchText(static_cast<std::size_t>(state.range(0)), first);
    state.ResumeTiming();
    if (service.PostBatch("bench", run.records, "RE", first, heads, codes) != 0) {
      state.SkipWithError("the host refused the batch");
      break;
    }
  }
  SetCounters(state, run);
}

BENCHMARK(BM_PostBatchWithCodes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
