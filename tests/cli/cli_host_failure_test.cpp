// brisolux-cli's run in this process against hosts that fail at a chosen moment: a real
// `quorva serve` stopped (SIGSTOP) or killed (SIGKILL) just before the fill asks which rows it
// has booked or just before the batch is handed over, and an in-process host on which another
// posting lands between the fill and the run. The exit status says which it was; the message
// says what is known of the books. Also the run that runs out of memory, and the run as a
// process interrupted with Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnectionInterface>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ExampleCliFiles.h"
#include "cli/CliRun.h"
#include "cli/Interruption.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "host/BusFixture.h"
#include "host/ForwardingHost.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"

namespace {

const std::string kGone =
    "Fehler: Das Buchhaltungsprogramm antwortet nicht mehr: Es wurde beendet, die Verbindung zu "
    "ihm ist abgebrochen, oder es hat nicht innerhalb der Wartezeit geantwortet (--timeout).\n";
const std::string kOutcomeUnknown =
    "Ob es die Buchungen noch eingestellt hat, ist nicht bekannt. Bitte vor einem erneuten post "
    "nachsehen, sobald es wieder antwortet: brisolux-cli check KONTOAUSZUG nennt die bereits "
    "gebuchten Zeilen, quorva show batches BÜCHER die eingestellten Stapel (der jüngste "
    "zuletzt).\n";

// The moments at which a host is made to fail.
enum class Moment { Fill, HandOver };

// Hosts that run `act` once, before the first call of the moment: FindPostedTransactions (the
// fill asks it first) or PostBatch.
class InterruptingLocator : public HostLocator {
 public:
  InterruptingLocator(std::unique_ptr<HostLocator> inner, Moment moment, std::function<void()> act)
      : inner_(std::move(inner)), moment_(moment), act_(std::move(act)) {}
  bool IsInstalled() override { return inner_->IsInstalled(); }
  bool IsRunning() override { return inner_->IsRunning(); }
  std::unique_ptr<Host> Attach() override {
    return std::make_unique<InterruptedHost>(inner_->Attach(), *this);
  }

 private:
  class InterruptedHost : public ForwardingHost {
   public:
    InterruptedHost(std::unique_ptr<Host> inner, InterruptingLocator& locator)
        : ForwardingHost(std::move(inner)), locator_(locator) {}
    std::vector<std::optional<PostedTransaction>> FindPostedRows(
        const std::vector<PostedRowKey>& rows) override {
      locator_.Reach(Moment::Fill);
      return ForwardingHost::FindPostedRows(rows);
    }
    std::int16_t PostBatch(const std::string& records, const std::string& range, std::int32_t first,
                           std::int32_t count, const std::vector<PostedRowKey>& rows) override {
      locator_.Reach(Moment::HandOver);
      return ForwardingHost::PostBatch(records, range, first, count, rows);
    }

   private:
    InterruptingLocator& locator_;
  };

  void Reach(Moment moment) {
    if (moment != moment_ || !act_) return;
    std::exchange(act_, {})();
  }

  std::unique_ptr<HostLocator> inner_;
  Moment moment_;
  std::function<void()> act_;
};

struct CliResult {
  int exitCode = -1;
  std::string out, err;
};

class CliHostFailureTest : public BusFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(settings_);
    SettingsFile(settings_ / "settings.ini").WriteDefaultSettings();
    ASSERT_TRUE(RulesFile(settings_ / "rules.ini").CreateIfMissing());
    ASSERT_TRUE(WriteBytes(statement_, kExampleStatement));
  }

  CliResult Run(std::vector<std::string> args, const FindHost& findHost) {
    args.insert(args.end(), {"--settings", settings_.string()});
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    CliResult result;
    result.exitCode = RunCli(views, findHost, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // The host on the private bus, each of its calls waiting at most one second, made to fail.
  FindHost FailingHost(Moment moment, std::function<void()> act) {
    return [this, moment, act](std::optional<int>) {
      return std::make_unique<InterruptingLocator>(
          std::make_unique<DbusHostLocator>(Connect(), HostTimeouts::Every(1000)), moment, act);
    };
  }

  std::filesystem::path settings_ = folder_ / "settings";
  std::string statement_ = (folder_ / "statement.csv").string();
};

TEST_F(CliHostFailureTest, HostFailingDuringThePostEndsItWithStatusThree) {
  struct Case {
    const char* name;
    Moment moment;
    int signal;
    std::string err;
  };
  const Case cases[] = {
      // Stopped before the fill's question: nothing was handed over, so nothing is unknown.
      {"stopped at the fill", Moment::Fill, SIGSTOP, kGone},
      {"killed at the fill", Moment::Fill, SIGKILL, kGone},
      // Gone before the hand-over reached it: the call was never delivered.
      {"killed at the hand-over", Moment::HandOver, SIGKILL, kGone},
      // Stopped with the batch on its way: it may store it once it runs again.
      {"stopped at the hand-over", Moment::HandOver, SIGSTOP, kGone + kOutcomeUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus_.StartHost(books_);
    const pid_t host = bus_.HostPid();
    const std::vector<std::string> before = StoredBatch();
    const CliResult run = Run({"post", statement_, "--range", "RE", "--today", "14.03.2012"},
                              FailingHost(c.moment, [&] {
                                ASSERT_EQ(kill(host, c.signal), 0);
                                if (c.signal == SIGKILL) bus_.AwaitHostGone();
                              }));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    if (c.signal == SIGKILL) {
      EXPECT_EQ(StoredBatch(), before);
      continue;
    }
    // Running again, the host works through what waited for it; a call of another caller,
    // answered, comes after that.
    ASSERT_EQ(kill(host, SIGCONT), 0);
    EXPECT_EQ(DbusHostLocator(Connect()).Attach()->GetBookingYear(), 2012);
    if (c.moment == Moment::HandOver) {
      std::vector<std::string> expected = before;
      for (const std::string& line : ExampleBatchLines(170)) expected.push_back(line);
      EXPECT_EQ(StoredBatch(), expected) << "the outcome said to be unknown was a stored batch";
    } else {
      EXPECT_EQ(StoredBatch(), before);
    }
    bus_.StopHost();
  }
}

// Interrupted, a posting run says whether the host may have its batch: nothing is posted until
// the hand-over begins, from then on the outcome is unknown. A check changes nothing: it ends in
// silence.
TEST_F(CliHostFailureTest, AnInterruptionSaysWhetherTheHandOverHadBegun) {
  struct Case {
    const char* name;
    Moment moment;
    InterruptNotice notice;
    int status;
  };
  const Case cases[] = {
      {"at the hand-over", Moment::HandOver, InterruptNotice::OutcomeUnknown, 0},
      // The second run finds the rows booked by the first: it posts nothing.
      {"at the fill", Moment::Fill, InterruptNotice::NothingPosted, 4},
  };
  bus_.StartHost(books_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InterruptNotice seen = InterruptNotice::None;
    const CliResult run = Run({"post", statement_, "--range", "RE", "--today", "14.03.2012"},
                              FailingHost(c.moment, [&] { seen = CurrentInterruptNotice(); }));
    EXPECT_EQ(run.exitCode, c.status) << run.err;
    EXPECT_EQ(seen, c.notice);
    EXPECT_EQ(CurrentInterruptNotice(), InterruptNotice::None) << "still said after the run";
  }
  InterruptNotice seen = InterruptNotice::OutcomeUnknown;
  const CliResult run = Run({"check", statement_},
                            FailingHost(Moment::Fill, [&] { seen = CurrentInterruptNotice(); }));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(seen, InterruptNotice::None);
}

const std::string kOutOfMemory =
    "brisolux-cli: Nicht genug Arbeitsspeicher: brisolux-cli bricht ab (ein Limit wie ulimit -v "
    "lässt zu wenig Adressraum, oder der Rechner hat zu wenig Speicher frei).";

// Out of memory anywhere in a run, the run ends with a message and status 6; once the hand-over
// had begun, the message says that whether the batch was stored is not known. A bus connection
// whose thread cannot start is said as such.
TEST_F(CliHostFailureTest, OutOfMemoryEndsTheRunWithAMessageAndStatusSix) {
  const std::vector<std::string> post = {"post", statement_, "--range",
                                         "RE",   "--today",  "14.03.2012"};
  const auto throwBadAlloc = [] { throw std::bad_alloc(); };
  bus_.StartHost(books_);
  const std::vector<std::string> before = StoredBatch();

  CliResult run = Run(post, FailingHost(Moment::Fill, throwBadAlloc));
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.err, kOutOfMemory + "\n");

  run = Run(post, FailingHost(Moment::HandOver, throwBadAlloc));
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.err,
            kOutOfMemory +
                " Ob das Buchhaltungsprogramm die Buchungen noch eingestellt hat, ist nicht "
                "bekannt. Bitte vor einem erneuten post nachsehen: brisolux-cli check KONTOAUSZUG "
                "nennt die bereits gebuchten Zeilen, quorva show batches BÜCHER die eingestellten "
                "Stapel (der jüngste zuletzt).\n");
  EXPECT_EQ(CurrentInterruptNotice(), InterruptNotice::None);

  run =
      Run(post, [](std::optional<int>) -> std::unique_ptr<HostLocator> { throw std::bad_alloc(); });
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.err, kOutOfMemory + "\n");

  run = Run({"check", statement_}, [](std::optional<int>) -> std::unique_ptr<HostLocator> {
    throw BusThreadError("Resource temporarily unavailable");
  });
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.err,
            "brisolux-cli: Der Thread für die Verbindung zum Sitzungsbus kann nicht gestartet "
            "werden (Resource temporarily unavailable): Ein Limit wie ulimit -v lässt zu wenig "
            "Adressraum für seinen Stack, oder ulimit -u erlaubt keinen weiteren.\n");
  EXPECT_EQ(StoredBatch(), before);
}

// Ctrl-C to the program while its posting run waits for a host that does not answer: it says
// that nothing was posted, and ends as the signal asks.
TEST_F(CliHostFailureTest, CtrlCBeforeTheHandOverSaysNothingWasPosted) {
  bus_.StartHost(books_);
  const std::vector<std::string> before = StoredBatch();
  const pid_t host = bus_.HostPid();
  ASSERT_EQ(kill(host, SIGSTOP), 0);
  const std::string errPath = (folder_ / "cli-err.txt").string();
  const pid_t cli =
      SpawnProcess({BRISOLUX_CLI_EXE, "post", statement_, "--range", "RE", "--today", "14.03.2012",
                    "--settings", settings_.string()},
                   {bus_.AddressEnv(), "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                    "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
                   -1, errPath);

  // On the bus, the run has begun: it waits for the stopped host's first answer.
  const QDBusConnection watcher = Connect();
  QDBusConnectionInterface* bus = watcher.interface();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool onTheBus = false;
  while (!onTheBus && std::chrono::steady_clock::now() < deadline) {
    for (const QString& name : bus->registeredServiceNames().value()) {
      if (bus->servicePid(name).value() == static_cast<uint>(cli)) onTheBus = true;
    }
    if (!onTheBus) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(onTheBus) << ReadBytes(errPath);
  ASSERT_EQ(kill(cli, SIGINT), 0);
  int exitCode = 0;
  bool ended = false;
  const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(ended = HasExited(cli, exitCode)) && std::chrono::steady_clock::now() < endBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) StopProcess(cli);
  ASSERT_EQ(kill(host, SIGCONT), 0);
  ASSERT_TRUE(ended) << "still running after Ctrl-C";
  EXPECT_EQ(exitCode, -1) << "not ended by the signal";
  EXPECT_EQ(ReadBytes(errPath),
            "\nAbgebrochen vor der Übergabe an das Buchhaltungsprogramm: Es wurde nichts "
            "gebucht.\n");
  EXPECT_EQ(StoredBatch(), before);
}

// Another posting lands between the fill and the run: the run asks whether to book those rows
// again. "Nein" posts nothing and says so in one line, with the status of a run without rows.
TEST(CliRepostTest, DeclinedRepostPostsNothingAndSaysSoOnce) {
  const ExampleCliFiles files;
  ASSERT_TRUE(files.Write());
  const std::filesystem::path& settings = files.settings;
  const std::string& statement = files.statement;

  // Which rows the books know: none at the fill, all three by the run.
  class LateBooks : public ForwardingHost {
   public:
    using ForwardingHost::ForwardingHost;
    std::vector<std::optional<PostedTransaction>> FindPostedRows(
        const std::vector<PostedRowKey>& rows) override {
      if (lookups_++ == 0) return std::vector<std::optional<PostedTransaction>>(rows.size());
      return ForwardingHost::FindPostedRows(rows);
    }

   private:
    int lookups_ = 0;
  };
  struct Locator : HostLocator {
    FakeHost& books;
    explicit Locator(FakeHost& b) : books(b) {}
    bool IsInstalled() override { return true; }
    bool IsRunning() override { return true; }
    std::unique_ptr<Host> Attach() override { return std::make_unique<LateBooks>(books); }
  };

  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "--yes" : "without --yes");
    FakeHost books;
    for (const char* code : {"T1", "T2", "T3"}) books.posted[code] = {code, "RE", 90};
    std::vector<std::string> args{"post",    statement,    "--range",    "RE",
                                  "--today", "14.03.2012", "--settings", settings.string()};
    if (yes) args.push_back("--yes");
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = RunCli(
        views, [&](std::optional<int>) { return std::make_unique<Locator>(books); }, out, err);
    const std::string text = err.str();
    ASSERT_NE(text.find("\n-> "), std::string::npos) << text;  // the question was asked
    const std::string afterQuestion = text.substr(text.find('\n', text.find("\n-> ") + 1) + 1);
    if (yes) {
      EXPECT_EQ(status, 0) << text;
      EXPECT_EQ(afterQuestion, "Kontoauszug wurde erfolgreich importiert.\n");
      EXPECT_EQ(books.postings.size(), 1u);
    } else {
      EXPECT_EQ(status, 4) << text;
      EXPECT_EQ(afterQuestion,
                "Nichts gebucht: Bereits gebuchte Zeilen werden nicht erneut gebucht (--yes "
                "bucht sie erneut).\n");
      EXPECT_TRUE(books.postings.empty());
    }
  }
}

}  // namespace
