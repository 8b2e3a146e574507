// Finding the events of a statement's rows, which every action's import context does once when
// the statement has the link column: a statement of today's layout where one row in ten is a sale
// in US dollars with its two conversion rows, and one in twenty a hold with its release. Run from
// the release build:
//   build/release/bench/linked_rows_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "config/Settings.h"
#include "import/ImportContext.h"
#include "import/LinkedRows.h"
#include "import/StatementLookup.h"
#include "import/StatementTable.h"

namespace {

void AddFields(StatementTable& table, std::initializer_list<std::string_view> fields) {
  table.AddRow();
  for (std::string_view field : fields) {
    if (!table.AddField(field)) std::abort();
  }
}

// Appended: a literal before a temporary trips GCC 12's -Wrestrict.
std::string Code(int row) {
  std::string code = "T";
  code += std::to_string(row);
  return code;
}

// rows data rows in blocks of 20: 14 euro sales, a dollar sale with its conversion, a hold and its
// release.
StatementTable LinkedStatement(int rows) {
  StatementTable table;
  table.ReserveText(static_cast<std::size_t>(rows) * 80);
  AddFields(table, {"Datum", "Typ", "Währung", "Brutto", "Gebühr", "Netto", "Transaktionscode",
                    "Zugehöriger Transaktionscode"});
  for (int row = 0; row < rows; ++row) {
    const std::string code = Code(row);
    const std::string block = Code(row - row % 20 + 14);
    switch (row % 20) {
      case 14:
        AddFields(table,
                  {"03.02.2025", "Website-Zahlung", "USD", "100,00", "-3,20", "96,80", code, ""});
        break;
      case 15:
        AddFields(table, {"03.02.2025", "Allgemeine Währungsumrechnung", "USD", "-96,80", "0,00",
                          "-96,80", code, block});
        break;
      case 16:
        AddFields(table, {"03.02.2025", "Allgemeine Währungsumrechnung", "EUR", "92,11", "0,00",
                          "92,11", code, block});
        break;
      case 17:
        AddFields(table, {"04.02.2025", "Einbehaltung für offene Autorisierung", "EUR", "-30,00",
                          "0,00", "-30,00", code, ""});
        break;
      case 18:
        AddFields(table, {"05.02.2025", "Rückbuchung allgemeiner Einbehaltung", "EUR", "30,00",
                          "0,00", "30,00", code, Code(row - 1)});
        break;
      default:
        AddFields(table,
                  {"02.02.2025", "Website-Zahlung", "EUR", "49,90", "-1,29", "48,61", code, ""});
    }
  }
  return table;
}

void BM_FindLinkedRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const StatementTable statement = LinkedStatement(rows);
  UserSettings settings;
  settings.linkColumn = settings::kDefaultLinkColumn;
  settings.grossColumn = "Brutto";
  settings.feeColumn = "Gebühr";
  settings.conversionTypes = settings::kDefaultConversionTypes;
  settings.releaseTypes = settings::kDefaultReleaseTypes;
  settings.reversalTypes = settings::kDefaultReversalTypes;
  for (auto _ : state) {
    const LinkedRows links = FindLinkedRows(statement, settings);
    if (!links.Converted(14) || links.Of(18).role != LinkRole::HoldReleased) std::abort();
    benchmark::DoNotOptimize(links);
  }
  state.counters["rows"] = rows;
}

BENCHMARK(BM_FindLinkedRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
