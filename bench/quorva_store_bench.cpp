// quorva's own share of a posting: parsing a batch text and storing it in one transaction, in
// process and without the bus, so that its cost shows apart from the transport's.
#include <benchmark/benchmark.h>

#include <string>

#include "Books.h"
#include "HostService.h"
#include "support/DemoBatch.h"
#include "support/TempFolder.h"

namespace {

void BM_ParseAndStoreBatch(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  TempFolder folder;
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  Books books(path);
  HostService service(books);
  const std::string records = DemoBatchText(lines);
  for (auto _ : state) {
    if (service.AddBookingsToBatch("bench", records) != 0) {
      state.SkipWithError("the host refused the batch");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

BENCHMARK(BM_ParseAndStoreBatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
