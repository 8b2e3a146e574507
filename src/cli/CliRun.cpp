#include "cli/CliRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/MemoryFields.h"
#include "app/RulesCommands.h"
#include "app/SessionView.h"
#include "app/SettingsCommands.h"
#include "cli/CliOptions.h"
#include "cli/DryRunHost.h"
#include "cli/ImportReport.h"
#include "cli/TerminalScreen.h"
#include "config/DataFolder.h"
#include "host/ReportHostError.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"
#include "import/StatementLookup.h"
#include "posting/PostingMessages.h"
#include "posting/PostingOutcome.h"
#include "posting/PostingRow.h"
#include "session/ImportSession.h"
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

// The folder of settings.ini and rules.ini: the one asked for, or the module's data folder.
std::optional<fs::path> SettingsFolder(const CliOptions& options, std::ostream& err) {
  std::error_code ec;
  if (options.settingsFolder) {
    if (fs::is_directory(*options.settingsFolder, ec)) return *options.settingsFolder;
    FileError(err, "Den Einstellungsordner " + Quoted(options.settingsFolder->string()) +
                       " gibt es nicht.");
    return std::nullopt;
  }
  fs::path folder = CreateDataFolder(AppDataFolder());
  if (!folder.empty() && fs::is_directory(folder, ec)) return folder;
  FileError(err, "Der Datenordner des Moduls ist nicht anlegbar (HOME oder XDG_CONFIG_HOME).");
  return std::nullopt;
}

// One run of a command over an import session, shown through plain fields.
class CliSession {
 public:
  CliSession(const CliOptions& options, const fs::path& settingsFolder, HostLocator& host,
             std::ostream& out, std::ostream& err)
      : options_(options),
        host_(host),
        out_(out),
        err_(err),
        screen_(err, options.yes),
        session_(fields_, SessionFiles::In(settingsFolder)) {
    if (session_.SettingsReadError())
      ReportUnreadableSettings(session_.SettingsReadError(), screen_);
    CheckRulesFile(session_.Rules(), screen_);
    if (options.today) session_.SetTodayForRecords(*options.today);
    ShowSavedValues(session_, fields_);
  }

  int Run() {
    switch (options_.command) {
      case CliCommand::Check:
        return Check();
      case CliCommand::Records:
        return Records();
      case CliCommand::Post:
        return Post();
    }
    return cli_exit::kUsage;
  }

 private:
  int Check() {
    if (host_.IsRunning() && !RanWithoutHostError([&] { AttachHost(session_, fields_, host_); })) {
      return cli_exit::kNoHost;
    }
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    ImportReport report = MakeImportReport(session_, options_.statement, fields_);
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
    return report.FailedRows() == 0 ? cli_exit::kOk : cli_exit::kFailed;
  }

  // The posting run against books that keep the batch; the batch is the result.
  int Records() {
    DryRunLocator books(host_, [this] { return FirstActiveRowYear(); });
    if (!RanWithoutHostError([&] { AttachHost(session_, fields_, books); }))
      return cli_exit::kNoHost;
    if (!SelectRange(books.UsesRealBooks())) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;

    // What the run said is shown only when it did not post: the records are the answer.
    const std::size_t before = screen_.Messages().size();
    screen_.Hold(true);
    const bool posted = PostRows();
    screen_.Hold(false);
    if (!posted) {
      const auto& messages = screen_.Messages();
      for (std::size_t i = before; i < messages.size(); ++i) screen_.Print(messages[i]);
      return cli_exit::kFailed;
    }
    const std::string& batch = books.Attached()->Batch();
    out_ << batch;
    if (!batch.empty()) out_ << '\n';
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
    if (!host_.IsRunning()) {
      screen_.ShowMessage(posting_text::kUnattached, MsgButtons::Ok, MsgIcon::ByButtons);
      return cli_exit::kNoHost;
    }
    if (!RanWithoutHostError([&] { AttachHost(session_, fields_, host_); }))
      return cli_exit::kNoHost;
    if (!SelectRange(true)) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    return PostRows() ? cli_exit::kOk : cli_exit::kFailed;
  }

  // The posting run with its message shown; true when the host stored the batch.
  bool PostRows() {
    std::optional<PostingOutcome> outcome;
    RanWithoutHostError([&] {
      outcome = session_.Post(screen_);
      ShowPostingOutcome(screen_, *outcome);
    });
    return outcome && outcome->Posted();
  }

  // Runs handler as the window runs one; false when a failing host call ended it (its message
  // then shown).
  template <typename Handler>
  bool RanWithoutHostError(Handler&& handler) {
    bool completed = false;
    RunReportingHostError(screen_, [&] {
      handler();
      completed = true;
    });
    return completed;
  }

  // The range the records carry: the one asked for (which the host must know), else the saved
  // one, as the window selects it at start.
  bool SelectRange(bool realBooks) {
    std::string range = options_.range.value_or(session_.SavedValues().lastRange);
    if (!realBooks && !range.empty()) fields_.AddRange(range);
    if (!options_.range || fields_.SelectRangeIgnoreCase(range)) return true;
    FileError(err_, "Den Belegkreis " + Quoted(range) + " gibt es im Buchhaltungsprogramm nicht.");
    return false;
  }

  // The statement read into the table as the window reads a chosen file; kUsage when there is
  // no readable statement at the path.
  int LoadStatement() {
    const std::string& path = options_.statement;
    std::error_code ec;
    if (!fs::exists(path, ec))
      return FileError(err_, "Die Datei " + Quoted(path) + " gibt es nicht.");
    if (session_.LoadStatement(path) == StatementReadResult::CannotOpen) {
      screen_.ShowMessage(import_text::kCannotOpenFile, MsgButtons::Ok, MsgIcon::ByButtons);
      return cli_exit::kUsage;
    }
    // The fill may report rows booked already.
    if (!RanWithoutHostError([&] { ShowRowsOutcome(screen_, fields_, session_.Fill()); }))
      return cli_exit::kNoHost;
    if (session_.Statement().empty())
      return FileError(err_, "Die Datei " + Quoted(path) + " ist leer.");
    const UserSettings settings = session_.Settings().ReadUserSettings();
    for (const std::string* column :
         {&settings.dateColumn, &settings.grossColumn, &settings.feeColumn}) {
      if (!FindStatementColumn(session_.Statement(), *column)) {
        return FileError(err_, "Die Datei " + Quoted(path) + " ist kein Kontoauszug: die Spalte " +
                                   Quoted(*column) + " fehlt in der ersten Zeile.");
      }
    }
    return cli_exit::kOk;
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
  MemoryFields fields_;
  ImportSession session_;
};

}  // namespace

int RunCli(const std::vector<std::string_view>& args, HostLocator& host, std::ostream& out,
           std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.help) {
    out << HelpText(parsed.helpCommand);
    return cli_exit::kOk;
  }
  if (!parsed.options) return UsageError(err, parsed.error);
  const std::optional<fs::path> folder = SettingsFolder(*parsed.options, err);
  if (!folder) return cli_exit::kUsage;
  CliSession session(*parsed.options, *folder, host, out, err);
  return session.Run();
}
