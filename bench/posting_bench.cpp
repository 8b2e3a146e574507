// The posting run (command 1002) over a generated statement: both passes with the real row
// check, the records of every active row and the one hand-over that stores them and advances the
// range. Against the in-process host the figures are the module's own cost; over a private bus
// to a real `quorva serve` they include every host round trip and the storing of the batch, and
// the run is set beside the in-process run plus AddBookingsToBatch of the same records
// (counter "ratio").
#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/ImportDlg.h"
#include "host/ForwardingHost.h"
#include "host/HostLocator.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/DemoHost.h"
#include "support/FakeHost.h"
#include "support/LoadedWindow.h"
#include "support/StatementGenerator.h"

namespace {

// A main window attached through `locator`, with a generated statement of `rows` rows loaded
// and ready to post.
std::unique_ptr<LoadedWindow> LoadWindow(HostLocator& locator, int rows) {
  auto window = std::make_unique<LoadedWindow>();
  window->dlg->OnInitDialog(locator);
  window->fields.SelectRangeIgnoreCase("RE");
  StatementOptions options;
  options.rows = rows;
  window->ChooseStatement(GenerateStatement(options));
  window->ReplaceQuotesInBookingTexts();
  window->screen.messages.clear();
  return window;
}

// Hands every call on to the attached host and adds up the time spent waiting for it, by kind:
// the row lookups of both passes and the hand-over of the batch (with the range's advance).
struct HostWait {
  double lookups = 0, batch = 0;  // seconds
  int calls = 0;
  std::string records;  // the last batch handed over, copied after its call
};

template <typename Call>
auto Timed(HostWait& wait, double& total, Call&& call) {
  ++wait.calls;
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

class TimingHost : public ForwardingHost {
 public:
  TimingHost(std::unique_ptr<Host> inner, HostWait& wait)
      : ForwardingHost(std::move(inner)), wait_(wait) {}
  std::int16_t GetBookingYear() override {
    return Timed(wait_, wait_.lookups, [&] { return ForwardingHost::GetBookingYear(); });
  }
  std::int32_t GetDocumentNumber(const std::string& r) override {
    return Timed(wait_, wait_.lookups, [&] { return ForwardingHost::GetDocumentNumber(r); });
  }
  std::int16_t AccountExists(std::int32_t a) override {
    return Timed(wait_, wait_.lookups, [&] { return ForwardingHost::AccountExists(a); });
  }
  AccountInfo GetAccountInfo(std::int32_t a) override {
    return Timed(wait_, wait_.lookups, [&] { return ForwardingHost::GetAccountInfo(a); });
  }
  std::int16_t PostBatch(const std::string& r, const std::string& range, std::int32_t first,
                         std::int32_t count, const std::vector<PostedRowKey>& rows) override {
    const std::int16_t result = Timed(wait_, wait_.batch, [&] {
      return ForwardingHost::PostBatch(r, range, first, count, rows);
    });
    wait_.records = r;
    return result;
  }

 private:
  HostWait& wait_;
};

class TimingLocator : public HostLocator {
 public:
  TimingLocator(HostLocator& inner, HostWait& wait) : inner_(inner), wait_(wait) {}
  bool IsInstalled() override { return inner_.IsInstalled(); }
  bool IsRunning() override { return inner_.IsRunning(); }
  std::unique_ptr<Host> Attach() override {
    return std::make_unique<TimingHost>(inner_.Attach(), wait_);
  }

 private:
  HostLocator& inner_;
  HostWait& wait_;
};

void SetCounters(benchmark::State& state) {
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void Fail(benchmark::State& state, const std::string& reason) {
  static std::string failure;  // outlives the run, for the report
  failure = reason;
  state.SkipWithError(failure.c_str());
}

void BM_PostingRunInProcess(benchmark::State& state) {
  FakeHost host;
  FakeHostLocator locator;
  locator.host = &host;
  std::unique_ptr<LoadedWindow> window = LoadWindow(locator, static_cast<int>(state.range(0)));
  std::size_t batchBytes = 0;
  std::string failure;
  for (auto _ : state) {
    if (!window->Post(failure)) {
      Fail(state, failure);
      break;
    }
    state.PauseTiming();
    batchBytes = host.batches.at(0).size();
    host.calls.clear();  // the in-process host keeps every call and batch; start each run bare
    host.batches.clear();
    host.postedRows.clear();  // else the next run would find its rows booked and ask first
    state.ResumeTiming();
  }
  state.counters["batch_bytes"] = static_cast<double>(batchBytes);
  SetCounters(state);
}
BENCHMARK(BM_PostingRunInProcess)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick the bus run is held to, measured in the same process right after it: the same
// statement posted with the in-process host, plus AddBookingsToBatch of the very records the bus
// run handed over, into the same quorva.
double InProcessPlusBatchSeconds(HostLocator& busLocator, const std::string& records, int rows,
                                 std::string& failure) {
  FakeHost fake;
  FakeHostLocator fakeLocator;
  fakeLocator.host = &fake;
  std::unique_ptr<LoadedWindow> window = LoadWindow(fakeLocator, rows);
  bool posted = false;
  const double inProcess = SecondsOf([&] { posted = window->Post(failure); });
  if (!posted) return -1;
  std::unique_ptr<Host> host = busLocator.Attach();
  std::int16_t result = 0;
  const double batch = SecondsOf([&] { result = host->AddBookingsToBatch(records); });
  if (result != 0) {
    failure = "AddBookingsToBatch refused the records: " + std::to_string(result);
    return -1;
  }
  return inProcess + batch;
}

void BM_PostingRunOverBus(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  DemoHost demo;
  const QString connectionName = QString("posting-bench-%1").arg(rows);
  {
    DbusHostLocator busLocator(
        QDBusConnection::connectToBus(QString::fromStdString(demo.bus.Address()), connectionName));
    HostWait wait;
    TimingLocator locator(busLocator, wait);
    std::unique_ptr<LoadedWindow> window = LoadWindow(locator, rows);
    wait = {};  // the start-up's calls are not part of the run
    std::string failure;
    double runSeconds = 0;
    bool posted = true;
    for (auto _ : state) {
      runSeconds = SecondsOf([&] { posted = window->Post(failure); });
      if (!posted) {
        Fail(state, failure);
        break;
      }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["wait_lookups_s"] = wait.lookups / runs;
    state.counters["wait_batch_s"] = wait.batch / runs;
    state.counters["host_calls"] = wait.calls / runs;
    const double yardstick =
        posted ? InProcessPlusBatchSeconds(busLocator, wait.records, rows, failure) : -1;
    if (posted && yardstick < 0) {
      Fail(state, failure);
    } else if (posted) {
      state.counters["inproc_plus_batch_s"] = yardstick;
      state.counters["ratio"] = runSeconds / yardstick;
    }
  }
  QDBusConnection::disconnectFromBus(connectionName);
  SetCounters(state);
}
BENCHMARK(BM_PostingRunOverBus)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
