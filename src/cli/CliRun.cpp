#include "cli/CliRun.h"

#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "cli/CliOptions.h"
#include "cli/DryRunHost.h"
#include "cli/ImportReport.h"
#include "cli/Interruption.h"
#include "cli/SettingsFiles.h"
#include "cli/TerminalScreen.h"
#include "cli/TerminalTexts.h"
#include "host/HostLocator.h"
#include "import/ImportMessages.h"
#include "posting/PostingMessages.h"
#include "posting/PostingOutcome.h"
#include "posting/PostingRow.h"
#include "session/DocumentRanges.h"
#include "session/ImportSession.h"
#include "session/InputValues.h"
#include "session/StatementLoad.h"
#include "text/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "brisolux-cli";

int UsageError(std::ostream& err, const std::string& error) {
  err << kProgram << ": " << error << "\nHilfe: " << kProgram << " --help\n";
  return cli_exit::kUsage;
}

int FileError(std::ostream& err, const std::string& error) {
  err << kProgram << ": " << error << '\n';
  return cli_exit::kUsage;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// One run of a command over an import session, told as text. Any failure of the host (HostError)
// ends the run with kNoHost.
class CliSession {
 public:
  CliSession(const CliOptions& options, const SessionFiles& files, HostLocator& host,
             std::ostream& out, std::ostream& err, bool progressOnTerminal)
      : options_(options),
        host_(host),
        out_(out),
        err_(err),
        screen_(err, options.yes, progressOnTerminal),
        session_(inputs_, files, ImportSession::MissingSettings::LeaveMissing) {}

  int Run() {
    if (int read = ReadFiles(); read != cli_exit::kOk) return read;
    if (options_.today) session_.SetTodayForRecords(*options_.today);
    const ExitValues& saved = session_.SavedValues();
    inputs_.accounts = {saved.paypalAccount, saved.transitAccount, saved.feeAccount};
    session_.InsertTableColumns();
    try {
      switch (options_.command) {
        case CliCommand::Check:
          return Check();
        case CliCommand::Records:
          return Records();
        case CliCommand::Post:
          return Post();
      }
    } catch (const HostGoneError& error) {
      screen_.ShowMessage(terminal_text::HostGone(error.OutcomeUnknown()), MsgButtons::Ok,
                          MsgIcon::Stop);
      return cli_exit::kNoHost;
    } catch (const HostError& error) {
      const std::string text = error.what();
      screen_.ShowMessage(text.empty() ? kInternalErrorText : text, MsgButtons::Ok, MsgIcon::Stop);
      return cli_exit::kNoHost;
    } catch (const std::bad_alloc&) {
      // Said here, where whether the hand-over had begun is known; what failed was a large block,
      // so the few bytes of the message are there.
      err_ << kProgram << ": " << terminal_text::OutOfMemory(handOverBegun_) << std::endl;
      return cli_exit::kOutOfMemory;
    }
    return cli_exit::kUsage;
  }

 private:
  // The settings must read as settings; rules that do not apply are said once, and the run goes
  // on without them, as the window's "Nein" to a repair does. Neither file is written.
  int ReadFiles() {
    if (const std::error_code why = session_.SettingsReadError()) {
      return FileError(err_, terminal_text::SettingsUnreadable(session_.Settings().Path(), why));
    }
    const RulesFile& rules = session_.Rules();
    if (rules.HasRuleOne()) return cli_exit::kOk;
    if (const std::error_code why = rules.CheckReadable()) {
      screen_.Print(terminal_text::RulesUnreadable(rules.Path(), why));
    } else {
      screen_.Print(terminal_text::RulesWithoutRuleOne(rules.Path()));
    }
    return cli_exit::kOk;
  }

  int Check() {
    if (host_.IsRunning()) Attach(host_);
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    ImportReport report =
        MakeImportReport(session_, options_.statement, filled_, PostingRefusals());
    switch (options_.format) {
      case OutputFormat::Text:
        WriteReportText(report, out_);
        break;
      case OutputFormat::Csv:
        WriteReportCsv(report, out_);
        break;
      case OutputFormat::Json:
        WriteReportJson(report, out_);
        break;
    }
    if (report.failedRows > 0) return cli_exit::kFailed;
    if (options_.strictBalance && report.paypal && report.paypal->Differs())
      return cli_exit::kBalanceDiffers;
    return cli_exit::kOk;
  }

  // The posting run against books that keep the batch; the batch is the result.
  int Records() {
    DryRunLocator books(host_, [this] { return FirstActiveRowYear(); });
    Attach(books);
    if (!SelectRange(books.UsesRealBooks())) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    const int status = PostRows(true);
    if (status != cli_exit::kOk) return status;
    const std::string& batch = books.Attached()->Batch();
    out_ << batch << '\n';
    out_.flush();
    if (!books.UsesRealBooks()) {
      err_ << "Hinweis: Ohne laufendes Buchhaltungsprogramm sind die Belegnummern Platzhalter "
              "(ab "
           << PlaceholderBooks::kPlaceholderNumber
           << "), die Steuerschlüssel 0 und die Konten ungeprüft.\n";
    }
    return cli_exit::kOk;
  }

  int Post() {
    screen_.OnEndCancelling([this] {
      handOverBegun_ = true;
      SetInterruptNotice(InterruptNotice::OutcomeUnknown);
    });
    if (!host_.IsRunning()) {
      screen_.ShowMessage(posting_text::kUnattached, MsgButtons::Ok, MsgIcon::ByButtons);
      return cli_exit::kNoHost;
    }
    Attach(host_);
    if (!SelectRange(true)) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    const int status = PostRows(false);
    if (status == cli_exit::kOk) {
      screen_.ShowMessage(posting_text::kPosted, MsgButtons::Ok, MsgIcon::ByButtons);
    }
    return status;
  }

  // The posting run, told by its outcome: a refusal with the window's message, a run that
  // posted no row with one line of its own, a run that posted with the rows it left out as
  // booked already.
  int PostRows(bool dryRun) {
    const PostingOutcome outcome = session_.Post(screen_);
    using terminal_text::NothingToPost;
    if (outcome.result == PostingResult::RepostDeclined) {
      screen_.Print(terminal_text::NothingPosted(NothingToPost::RepostDeclined, 0, dryRun));
      return cli_exit::kNothingPosted;
    }
    if (!outcome.Posted()) {
      ShowPostingOutcome(screen_, outcome);
      return outcome.result == PostingResult::Unattached ? cli_exit::kNoHost : cli_exit::kFailed;
    }
    if (outcome.postedRows == 0) {
      screen_.Print(
          terminal_text::NothingPosted(NothingToPost::NoActiveRow, rowsPostedBefore_, dryRun));
      return cli_exit::kNothingPosted;
    }
    if (rowsPostedBefore_ > 0) screen_.Print(terminal_text::RowsAlreadyPosted(rowsPostedBefore_));
    return cli_exit::kOk;
  }

  // Attaches the session to the books the locator finds and lists their document ranges. The
  // balance before is asked here too, as the window asks it: books that fail to answer end the
  // run before the statement is read.
  void Attach(HostLocator& locator) {
    session_.Attach(locator.Attach());
    ranges_ = session_.DocumentRanges();
    session_.BalanceBefore();
  }

  // The range the records carry: the one asked for, else the one the window saved at its last
  // close; with real books it must be one of theirs, spelled as they spell it. The saved range is
  // named, since the run would otherwise book into a range nobody named.
  bool SelectRange(bool realBooks) {
    const bool saved = !options_.range;
    const std::string range = saved ? session_.SavedValues().lastRange : *options_.range;
    // The window's range box starts with a lone blank, which stands for none.
    if (TrimProfileSpace(range).empty()) {
      FileError(err_, terminal_text::NoRange());
      return false;
    }
    if (!realBooks) ranges_.push_back(range);
    const std::optional<std::string> picked = PickRange(ranges_, range);
    if (!picked) {
      FileError(err_, terminal_text::UnknownRange(range, saved));
      return false;
    }
    inputs_.range = *picked;
    if (saved) screen_.Print(terminal_text::SavedRangeTaken(inputs_.range));
    return true;
  }

  // The statement read into the table as the window reads a chosen file; kUsage when there is
  // no readable statement at the path. Rows the host has booked already are remembered, to be
  // told with the run's end.
  int LoadStatement() {
    const std::string& path = options_.statement;
    std::error_code ec;
    if (!fs::exists(path, ec))
      return FileError(err_, "Die Datei " + Quoted(path) + " gibt es nicht.");
    StatementLoad load(session_, screen_, screen_.StartProgress(import_text::kLoadingStatement));
    if (load.Read(path) == StatementReadResult::CannotOpen) {
      screen_.ShowMessage(import_text::kCannotOpenFile, MsgButtons::Ok, MsgIcon::ByButtons);
      return cli_exit::kUsage;
    }
    LoadOutcome outcome = load.End();
    filled_ = std::move(outcome.filled);
    if (filled_.hostFailure) std::rethrow_exception(filled_.hostFailure);
    rowsPostedBefore_ = filled_.postedRows;
    if (outcome.empty) return FileError(err_, "Die Datei " + Quoted(path) + " ist leer.");
    if (outcome.missingColumn) {
      return FileError(err_, "Die Datei " + Quoted(path) + " ist kein Kontoauszug: die Spalte " +
                                 Quoted(*outcome.missingColumn) + " fehlt in der ersten Zeile.");
    }
    ShowMissingPatternColumns(outcome, screen_);
    return cli_exit::kOk;
  }

  // What records and post would refuse, row by row: asked of the books, or without them of the
  // placeholder books records uses.
  std::map<int, PostingOutcome> PostingRefusals() {
    if (session_.IsAttached()) return session_.PostingRefusals(session_.Books());
    PlaceholderBooks books([this] { return FirstActiveRowYear(); });
    return session_.PostingRefusals(books);
  }

  // Without books, the year the run checks every row against: the first active row's, the year
  // the run would compare the others with.
  std::int16_t FirstActiveRowYear() const {
    const CellTable& table = session_.Table();
    for (int row = 0; row < table.GetItemCount(); ++row) {
      if (!session_.IsRowActive(row)) continue;
      const std::string date = ReadPostingRow(table, row).date;
      return static_cast<std::int16_t>(ReadDecimalInt(LastCodePoints(date, 4)));
    }
    return 0;
  }

  const CliOptions& options_;
  HostLocator& host_;
  std::ostream& out_;
  std::ostream& err_;
  TerminalScreen screen_;
  InputValues inputs_;  // the saved account fields, and the range a posting run books into
  ImportSession session_;
  std::vector<std::string> ranges_;    // the books' document ranges, once attached
  ImportSession::RowsOutcome filled_;  // what the statement's fill found
  int rowsPostedBefore_ = 0;           // recognised as booked by the host at the fill
  bool handOverBegun_ = false;         // the posting run has begun to hand its batch over
};

// One run of a command. Memory that runs out outside a session's run unwinds to RunCli, which says
// so.
int RunCommand(const ParsedCommandLine& parsed, const FindHost& findHost, std::ostream& out,
               std::ostream& err, bool progressOnTerminal) {
  if (parsed.help) {
    out << HelpText(parsed.helpCommand);
    return cli_exit::kOk;
  }
  if (parsed.initSettings) {
    return InitSettingsFolder(*parsed.initSettings, out, err) ? cli_exit::kOk : cli_exit::kUsage;
  }
  if (!parsed.options) return UsageError(err, parsed.error);
  const CliOptions& options = *parsed.options;
  const std::variant<SessionFiles, std::string> files =
      FindSettingsFiles(options.settings, options.rules);
  if (const auto* error = std::get_if<std::string>(&files)) return FileError(err, *error);
  const std::unique_ptr<HostLocator> host = findHost(options.timeoutSeconds);
  CliSession session(options, std::get<SessionFiles>(files), *host, out, err, progressOnTerminal);
  return session.Run();
}

int RunPostingCommand(const ParsedCommandLine& parsed, const FindHost& findHost, std::ostream& out,
                      std::ostream& err, bool progressOnTerminal) {
  // Interrupted, a posting run says whether it had begun to hand the batch over; from its start,
  // so that no moment of it ends in silence.
  const InterruptNoticeScope notice(InterruptNotice::NothingPosted);
  return RunCommand(parsed, findHost, out, err, progressOnTerminal);
}

}  // namespace

int RunCli(const std::vector<std::string_view>& args, const FindHost& findHost, std::ostream& out,
           std::ostream& err, bool progressOnTerminal) {
  try {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.options && parsed.options->command == CliCommand::Post) {
      return RunPostingCommand(parsed, findHost, out, err, progressOnTerminal);
    }
    return RunCommand(parsed, findHost, out, err, progressOnTerminal);
  } catch (const std::bad_alloc&) {
    // Before or after a session's run, which says it itself: nothing was handed over.
    err << kProgram << ": " << terminal_text::OutOfMemory(false) << std::endl;
  } catch (const BusThreadError& error) {
    err << kProgram << ": " << terminal_text::NoBusThread(error.what()) << std::endl;
  }
  return cli_exit::kOutOfMemory;
}
