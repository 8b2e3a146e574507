// AddBookingsToBatch over a private session bus into a real quorva: the module's client, the
// bus, the host's strict parser and one SQLite transaction per call.
#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <memory>
#include <stdexcept>

#include "contract/BusNames.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/DemoBatch.h"
#include "support/DemoHost.h"

namespace {

void BM_AddBookingsToBatch(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  DemoHost demo;
  const QString name = "host-batch-bench";
  {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(demo.bus.Address()), name);
    std::unique_ptr<Host> host = DbusHostLocator(connection).Attach();
    const std::string records = DemoBatchText(lines);
    for (auto _ : state) {
      if (host->AddBookingsToBatch(records) != 0) state.SkipWithError("the host refused the batch");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
  }
  QDBusConnection::disconnectFromBus(name);
}

BENCHMARK(BM_AddBookingsToBatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A hostile batch: 50 MB of ";" must be refused at its first line, not after reading it all.
// The bus carries the text either way; compare with the transport alone (an unknown method).
void BM_RefuseFiftyMegabytesOfSemicolons(benchmark::State& state) {
  DemoHost demo;
  const QString name = "hostile-batch-bench";
  {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(demo.bus.Address()), name);
    const QString method = state.range(0) == 0 ? "NoSuchMethod" : "AddBookingsToBatch";
    const QString hostile(50'000'000, QChar(';'));
    for (auto _ : state) {
      QDBusMessage call = QDBusMessage::createMethodCall(contract::kBusName, contract::kBooksPath,
                                                         "Quorva.Books", method);
      call << hostile;
      call.setAutoStartService(false);
      const QDBusMessage reply = connection.call(call, QDBus::Block, 300'000);
      if (reply.type() == QDBusMessage::ErrorMessage && state.range(0) != 0)
        state.SkipWithError("the bus refused the call");
    }
  }
  QDBusConnection::disconnectFromBus(name);
}

BENCHMARK(BM_RefuseFiftyMegabytesOfSemicolons)
    ->ArgName("refused_by_parser")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
