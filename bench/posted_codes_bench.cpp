// FindPostedRows over a private session bus into a real quorva: the question a window asks when
// it fills its table from a statement, for a whole statement's rows (transaction code and gross
// amount) in one call. The books hold 100,000 rows that one posting stored. Beside it, the
// books' own lookups without the bus, by code and amount and by code alone, to tell the parts
// apart.
#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Books.h"
#include "HostService.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/DemoHost.h"
#include "support/TempFolder.h"

namespace {

constexpr int kStoredCodes = 100000;
constexpr std::int32_t kFirstNumber = 170;   // the demo books' range RE
constexpr std::int64_t kGrossCents = -1250;  // of every stored purchase

std::string Code(const char* prefix, int n) {
  // Appended, not prefix + number: GCC 12 warns falsely (-Wrestrict) about inserting in front.
  std::string code(prefix);
  return code += std::to_string(1000000 + n);  // as long as a real code, give or take
}

// One purchase line per code, numbered from the range's first number.
std::string Purchases(int rows) {
  std::string records;
  for (int row = 0; row < rows; ++row) {
    if (row > 0) records += '\n';
    records += "05.03.2012;14.03.2012;\"RE\";" + std::to_string(kFirstNumber + row) +
               ";\"Bestellung\";12,50;3400;1210;0;\"\";\"\";\"EUR\"";
  }
  return records;
}

// state.range(0) codes asked; state.range(1) of every 100 of them known to the books.
void BM_FindPostedRows(benchmark::State& state) {
  const auto asked = static_cast<int>(state.range(0));
  const auto knownPercent = static_cast<int>(state.range(1));
  DemoHost demo;
  const QString name = "posted-codes-bench";
  {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(demo.bus.Address()), name);
    std::unique_ptr<Host> host = DbusHostLocator(connection).Attach();
    std::vector<PostedRowKey> stored;
    for (int n = 0; n < kStoredCodes; ++n) stored.push_back({Code("K", n), kGrossCents});
    if (host->PostBatch(Purchases(kStoredCodes), "RE", kFirstNumber, kStoredCodes, stored) != 0)
      throw std::runtime_error("the host refused the codes");

    std::vector<PostedRowKey> rows;
    for (int n = 0; n < asked; ++n)
      rows.push_back({n % 100 < knownPercent ? Code("K", n) : Code("U", n), kGrossCents});
    std::size_t known = 0;
    for (auto _ : state) {
      const auto found = host->FindPostedRows(rows);
      known = static_cast<std::size_t>(
          std::count_if(found.begin(), found.end(), [](const auto& row) { return row; }));
    }
    if (known != static_cast<std::size_t>(asked) * static_cast<std::size_t>(knownPercent) / 100)
      state.SkipWithError("the host did not know the stored codes");
    state.SetItemsProcessed(state.iterations() * asked);
  }
  QDBusConnection::disconnectFromBus(name);
}

// The same questions asked of the books in this process: the books' own part. Arg 1: by code
// and amount (FindPostedRows), 0: by code alone (FindPostedTransactions). Arg 2: the codes the
// books hold (100,000 unless given), the first of them asked, the rest of the question unknown
// codes: books that hold fewer codes than are asked are read in one pass, larger ones looked up
// in the index row by row.
void BM_FindPostedInTheBooks(benchmark::State& state) {
  const auto asked = static_cast<int>(state.range(0));
  const bool byAmount = state.range(1) != 0;
  const int storedCount = state.range(2) > 0 ? static_cast<int>(state.range(2)) : kStoredCodes;
  TempFolder folder;
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  Books books(path);
  HostService service(books);
  std::vector<std::string> stored;
  for (int n = 0; n < storedCount; ++n) stored.push_back(Code("K", n));
  const std::vector<std::int64_t> gross(stored.size(), kGrossCents);
  if (service.PostBatchWithGross(":1.1", Purchases(storedCount), "RE", kFirstNumber, storedCount,
                                 stored, gross) != 0)
    throw std::runtime_error("the books refused the codes");
  std::vector<std::string> codes;
  for (int n = 0; n < asked; ++n) {
    codes.push_back(n < storedCount ? stored[static_cast<std::size_t>(n)] : Code("U", n));
  }
  const std::vector<std::int64_t> askedGross(codes.size(), kGrossCents);
  std::size_t known = 0;
  for (auto _ : state) {
    if (byAmount) {
      known = books.FindPostedRows(codes, askedGross).size();
    } else {
      known = books.FindPostedCodes(codes).size();
    }
  }
  if (known != static_cast<std::size_t>(std::min(asked, storedCount)))
    state.SkipWithError("the books did not know the stored codes");
  state.SetItemsProcessed(state.iterations() * asked);
}

BENCHMARK(BM_FindPostedInTheBooks)
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({15000, 1, 100000})
    ->Args({15000, 1, 1000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FindPostedRows)
    ->Args({1000, 100})
    ->Args({100000, 0})
    ->Args({100000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
