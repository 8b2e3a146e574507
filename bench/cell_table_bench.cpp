// The cell table filled like the window's import table: ten columns, row colours alternating, the
// mark cell on its own colours, a box in the "Aktiv" column, the text column editable with its
// tool tip, a deferred tool tip on the gross amount of every other row, and texts of which some
// repeat from row to row (marks, case names, accounts, dates) and some do not (amounts, booking
// texts). Reports the heap bytes the table holds per row and the time to fill it. Run from the
// release build:
//   build/release/bench/cell_table_bench
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "kit/CellTable.h"
#include "kit/RowColours.h"

// The program's live heap bytes: every allocation goes through these, so the table's share is
// the difference before and after a fill.
namespace {
std::atomic<std::size_t> liveHeapBytes{0};
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t bytes) {
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + kSizeHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = bytes;
  liveHeapBytes += bytes;
  return block + kSizeHeader;
}

void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kSizeHeader;
  liveHeapBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}

namespace {

constexpr Colour kMarkText = Colour::Rgb(0, 0, 0);
constexpr Colour kOkBackground = Colour::Rgb(144, 238, 144);
constexpr Colour kErrorBackground = Colour::Rgb(255, 160, 160);
constexpr std::array<const char*, 6> kCases = {"Zahlungseingang", "Zahlungsausgang", "Gebühr",
                                               "Umbuchung",       "Rückzahlung",     "Ignorieren"};
constexpr std::array<const char*, 3> kMarks = {">", "?", ">01"};

class RowToolTips : public ToolTipSource {
 public:
  std::string Text(std::uint32_t key) const override { return "Zeile " + std::to_string(key); }
};

std::string Amount(std::uint32_t seed) {
  const std::uint32_t cents = seed % 100000;
  std::string text = std::to_string(cents / 100);
  text += ',';
  text += static_cast<char>('0' + cents / 10 % 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

std::string Date(int row) {
  const int day = row / 300;  // some 300 rows a day
  return std::to_string(10 + day % 18) + "." + std::to_string(10 + day / 28 % 2) + ".2026";
}

void FillRow(CellTable& table, int row, const std::shared_ptr<const ToolTipSource>& tips) {
  const Colour text = Colour::WindowText(), background = row_colour::Background(row);
  const auto seed = static_cast<std::uint32_t>(row) * 2654435761u;
  table.InsertItem(row, "", text, background);
  table.SetCheckbox(row, 1, 1);
  table.SetItemText(row, 1, "", text, background);
  table.SetItemText(row, 9,
                    "Zahlung von Kunde " + std::to_string(seed % 900000) + " für Rechnung R-2026-" +
                        std::to_string(row),
                    text, background);
  table.SetItemText(row, 2, kCases[seed % kCases.size()], text, background);
  table.SetItemText(row, 3, std::to_string(1200 + seed % 7), text, background);
  table.SetItemText(row, 4, std::to_string(8400 + seed % 13), text, background);
  table.SetItemText(row, 5, "4970", text, background);
  table.SetItemText(row, 6, Date(row), text, background);
  table.SetItemText(row, 7, Amount(seed), text, background);
  std::string fee;
  if (row % 3 != 0) fee = '-' + Amount(seed % 1000);
  table.SetItemText(row, 8, fee, text, background);
  if (row % 2 == 0) table.SetItemToolTipSource(row, 7, tips, static_cast<std::uint32_t>(row));
  const std::size_t mark = seed % 10 == 0 ? 1 : seed % 7 == 0 ? 2 : 0;
  table.SetItemText(row, 0, kMarks[mark], kMarkText, mark == 1 ? kErrorBackground : kOkBackground);
  table.SetEditable(row, 9, true);
  table.SetItemToolTipText(row, 9, "Text editierbar");
}

void Fill(CellTable& table, int rows) {
  for (const char* title : {"Ok?", "Aktiv", "Fallart", "Sollkonto", "Habenkonto", "Gebührenkto",
                            "Datum", "Brutto", "Gebühren", "Buchungstext"}) {
    table.InsertColumn(title, Alignment::Left, 60);
  }
  auto tips = std::make_shared<const RowToolTips>();
  RedrawLock lock(table);
  table.Reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    FillRow(table, row, tips);
    // As the window's fill does: room for all rows' texts as the first thousand promise.
    if (row + 1 == 1000) {
      const std::size_t bytes = table.TextBytes() / 1000 * static_cast<std::size_t>(rows);
      table.ReserveTextBytes(bytes + bytes / 8);
    }
  }
}

void BM_FillImportShapedTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = liveHeapBytes;
    auto table = std::make_unique<CellTable>();
    Fill(*table, rows);
    bytes = liveHeapBytes - before;
    benchmark::DoNotOptimize(table->ItemText(rows - 1, 9));
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_row"] = static_cast<double>(bytes) / rows;
  state.counters["rows"] = rows;
}
BENCHMARK(BM_FillImportShapedTable)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
