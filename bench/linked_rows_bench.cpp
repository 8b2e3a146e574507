// Finding the events of a statement's rows, which every action's import context does once when
// the statement has the link column: a statement of today's layout where one row in ten is a sale
// in US dollars with its two conversion rows, and one in twenty a hold with its release; and one
// whose rows all share one transaction code, which took time by the square of the rows before the
// rows were grouped once. Run from the release build:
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

// rows data rows, all with the code "X", in blocks of 8: a dollar sale tied to its conversion, a
// hold and its release, euro sales; the amounts vary with the block, in a few steps.
StatementTable SharedCodeStatement(int rows) {
  StatementTable table;
  table.ReserveText(static_cast<std::size_t>(rows) * 80);
  AddFields(table, {"Datum", "Typ", "Währung", "Brutto", "Gebühr", "Netto", "Transaktionscode",
                    "Zugehöriger Transaktionscode"});
  for (int row = 0; row < rows; ++row) {
    const std::string euros = std::to_string(10 + row / 8 % 7);
    const std::string dollars = std::to_string(20 + row / 8 % 5);
    switch (row % 8) {
      case 0:
        AddFields(table, {"03.02.2025", "Website-Zahlung", "USD", dollars + ",00", "0,00",
                          dollars + ",00", "X", ""});
        break;
      case 1:
        AddFields(table, {"03.02.2025", "Allgemeine Währungsumrechnung", "USD",
                          "-" + dollars + ",00", "0,00", "-" + dollars + ",00", "X", "X"});
        break;
      case 2:
        AddFields(table, {"03.02.2025", "Allgemeine Währungsumrechnung", "EUR", euros + ",50",
                          "0,00", euros + ",50", "X", "X"});
        break;
      case 3:
        AddFields(table, {"04.02.2025", "Einbehaltung für offene Autorisierung", "EUR",
                          "-" + euros + ",00", "0,00", "-" + euros + ",00", "X", ""});
        break;
      case 4:
        AddFields(table, {"05.02.2025", "Rückbuchung allgemeiner Einbehaltung", "EUR",
                          euros + ",00", "0,00", euros + ",00", "X", "X"});
        break;
      default:
        AddFields(table,
                  {"02.02.2025", "Website-Zahlung", "EUR", "49,90", "-1,29", "48,61", "X", ""});
    }
  }
  return table;
}

UserSettings LinkSettings() {
  UserSettings settings;
  settings.linkColumn = settings::kDefaultLinkColumn;
  settings.grossColumn = "Brutto";
  settings.feeColumn = "Gebühr";
  settings.conversionTypes = settings::kDefaultConversionTypes;
  settings.releaseTypes = settings::kDefaultReleaseTypes;
  settings.reversalTypes = settings::kDefaultReversalTypes;
  return settings;
}

void BM_FindLinkedRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const StatementTable statement = LinkedStatement(rows);
  const UserSettings settings = LinkSettings();
  for (auto _ : state) {
    const LinkedRows links = FindLinkedRows(statement, settings);
    if (!links.Converted(14) || links.Of(18).role != LinkRole::HoldReleased) std::abort();
    benchmark::DoNotOptimize(links);
  }
  state.counters["rows"] = rows;
}

BENCHMARK(BM_FindLinkedRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FindLinkedRowsSharingOneCode(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const StatementTable statement = SharedCodeStatement(rows);
  const UserSettings settings = LinkSettings();
  const int lastBlock = (rows - 1) / 8 * 8;
  for (auto _ : state) {
    const LinkedRows links = FindLinkedRows(statement, settings);
    // Every block's sale takes its own block's conversion, every hold its own release.
    const ConvertedAmounts* converted = links.Converted(lastBlock);
    if (!converted || converted->foreignSide != lastBlock + 1 ||
        converted->euroSide != lastBlock + 2 || links.Of(lastBlock + 3).partner != lastBlock + 4) {
      std::abort();
    }
    benchmark::DoNotOptimize(links);
  }
  state.counters["rows"] = rows;
}

BENCHMARK(BM_FindLinkedRowsSharingOneCode)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
