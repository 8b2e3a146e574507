// The supplementary rules over a statement: reading a large rules file, splitting it into the
// matcher, the per-row work of a fill (the default account from the rules, the rule lookup of
// the row check and the line of the rule it names), and the window's fill as a whole. Run from
// the release build:
//   build/release/bench/rules_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/ImportDlg.h"
#include "config/Rules.h"
#include "import/ImportColumns.h"
#include "import/SupplementRules.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/LoadedWindow.h"
#include "support/StatementGenerator.h"
#include "support/TempFolder.h"

namespace {

constexpr std::string_view kSectionLine =
    "[Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )]\n";

// Names as a shop's articles and customers have them: two to four syllables and a number.
std::string ArticleName(std::mt19937& random, int number) {
  static constexpr std::string_view kSyllables[] = {"lu",  "mo", "ra",  "ki", "ten", "sa",
                                                    "bel", "do", "ver", "an", "ix",  "or"};
  std::uniform_int_distribution<int> syllableCount(2, 4);
  std::uniform_int_distribution<std::size_t> syllable(0, std::size(kSyllables) - 1);
  std::string name;
  for (int i = syllableCount(random); i > 0; --i) name += kSyllables[syllable(random)];
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + " " + std::to_string(number);
}

struct RuleSet {
  std::vector<std::string> lines;  // "N=kind|account|text", N from 1
  std::vector<std::string> texts;  // the text of rule N at N - 1
};

// count rules: every fifth one for sales, the rest for purchases, each with its own article
// name; rule 9, last in text order, takes every purchase that no other rule names.
RuleSet MakeRules(int count) {
  std::mt19937 random(20120101);
  RuleSet rules;
  for (int number = 1; number <= count; ++number) {
    std::string text = number == 9 ? std::string() : ArticleName(random, number);
    std::string kind = number % 5 == 0 ? "verkauf" : "kauf";
    rules.lines.push_back(std::to_string(number) + "=" + kind + "|" +
                          std::to_string(3000 + number % 5000) + "|" + text);
    rules.texts.push_back(std::move(text));
  }
  return rules;
}

struct Row {
  bool sale = false;
  std::string bookingText;
};

// Booking texts as several statement columns give them; half name a rule's article.
std::vector<Row> MakeRows(const RuleSet& rules, int count) {
  std::mt19937 random(19700101);
  std::uniform_int_distribution<std::size_t> rule(0, rules.texts.size() - 1);
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    std::size_t named = rule(random);
    Row row;
    row.sale = (named + 1) % 5 == 0;
    std::string article = i % 2 == 0 ? rules.texts[named] : "Versandkosten Paket";
    row.bookingText = "Kundin Nummer " + std::to_string(i) + " " + article + " kunde" +
                      std::to_string(i) + "@example.org Website-Zahlung ";
    rows.push_back(std::move(row));
  }
  return rows;
}

// Bytes in use: small blocks in the arena plus the large ones malloc maps on their own.
double HeapMegabytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

const TempFolder& BenchFolder() {
  static const TempFolder folder;
  return folder;
}

// One rules file per size, written once.
const RulesFile& RulesFileOf(int count) {
  static std::map<int, RulesFile> files;
  auto found = files.find(count);
  if (found != files.end()) return found->second;
  std::string text(kSectionLine);
  for (const std::string& line : MakeRules(count).lines) text += line + "\n";
  std::filesystem::path path = BenchFolder() / ("rules-" + std::to_string(count) + ".ini");
  if (!WriteBytes(path, text)) std::abort();
  return files.emplace(count, RulesFile(path)).first->second;
}

void BM_LoadRules(benchmark::State& state) {
  const RulesFile& file = RulesFileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> entries = file.LoadRules();
    if (entries.size() != static_cast<std::size_t>(state.range(0))) std::abort();
    benchmark::DoNotOptimize(entries);
  }
}

// A single-row action: the rules split and asked once, as when one cell is edited.
void BM_SplitRulesAndAskOnce(benchmark::State& state) {
  std::vector<std::string> entries = RulesFileOf(static_cast<int>(state.range(0))).LoadRules();
  for (auto _ : state) {
    SupplementRules rules(entries);
    benchmark::DoNotOptimize(rules.ApplyPurchaseRules("Kundin Versandkosten Paket"));
  }
  // What the split rules hold, before and after their first question builds the index.
  double heapBefore = HeapMegabytes();
  SupplementRules rules(entries);
  double heapSplit = HeapMegabytes();
  benchmark::DoNotOptimize(rules.ApplyPurchaseRules("x"));
  state.counters["split_MB"] = heapSplit - heapBefore;
  state.counters["index_MB"] = HeapMegabytes() - heapSplit;
}

// What one action does with the rules: split them once, then for every row the default
// account, the lookup of the row check and the line of the rule it found.
void BM_RulesOverRows(benchmark::State& state) {
  int ruleCount = static_cast<int>(state.range(0));
  std::vector<std::string> entries = RulesFileOf(ruleCount).LoadRules();
  std::vector<Row> rows = MakeRows(MakeRules(ruleCount), static_cast<int>(state.range(1)));
  std::size_t withAccount = 0;
  for (auto _ : state) {
    SupplementRules rules(entries);
    withAccount = 0;
    for (const Row& row : rows) {
      const std::string& account = row.sale ? rules.ApplySalesRules(row.bookingText)
                                            : rules.ApplyPurchaseRules(row.bookingText);
      int number = rules.LookupRule(row.sale ? "Verkauf" : "Kauf", row.bookingText);
      benchmark::DoNotOptimize(rules.RuleLine(number));
      if (!account.empty()) ++withAccount;
    }
  }
  // Every purchase has the catch-all; of the sales, those that name an article.
  state.counters["rows_with_account"] = static_cast<double>(withAccount);
}

// The whole road: the window loads a statement and fills its rows with a large rules file in
// place. The generated booking texts name no article, so each row's rules end at the catch-all
// for purchases or at none for sales.
void BM_WindowFillWithRules(benchmark::State& state) {
  int rows = static_cast<int>(state.range(1));
  std::string rulesText(kSectionLine);
  for (const std::string& line : MakeRules(static_cast<int>(state.range(0))).lines) {
    rulesText += line + "\n";
  }
  StatementOptions options;
  options.rows = rows;
  std::string statement = GenerateStatement(options);
  FakeHost host;
  FakeHostLocator locator;
  locator.host = &host;
  LoadedWindow window;
  if (window.dlg->OnInitDialog(locator) != CImportDlg::InitResult::Attached) std::abort();
  if (!WriteBytes(window.dlg->Rules().Path(), rulesText)) std::abort();
  for (auto _ : state) window.ChooseStatement(statement);
  if (window.dlg->ImportTable().GetItemCount() != rows) std::abort();
  int withDebit = 0;
  for (int row = 0; row < rows; ++row) {
    if (!window.dlg->ImportTable().GetItemText(row, col::kDebit).empty()) ++withDebit;
  }
  state.counters["rows_with_debit"] = withDebit;
}

BENCHMARK(BM_LoadRules)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitRulesAndAskOnce)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesOverRows)
    ->Args({1000, 20000})
    ->Args({100000, 2000})
    ->Args({100000, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFillWithRules)
    ->Args({1000, 20000})
    ->Args({100000, 20000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
