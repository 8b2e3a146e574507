#include "cli/CliRun.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/ImportDlg.h"
#include "app/MemoryFields.h"
#include "cli/CliOptions.h"
#include "cli/DryRunHost.h"
#include "cli/ImportReport.h"
#include "cli/TerminalScreen.h"
#include "config/DataFolder.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"
#include "import/StatementLookup.h"
#include "posting/PostingMessages.h"
#include "posting/PostingRow.h"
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

// One run of a command over the window's logic.
class CliSession {
 public:
  CliSession(const CliOptions& options, const fs::path& settingsFolder, HostLocator& host,
             std::ostream& out, std::ostream& err)
      : options_(options),
        host_(host),
        out_(out),
        err_(err),
        screen_(err, options.yes),
        dlg_(screen_, fields_, settingsFolder) {
    if (options.today) dlg_.SetTodayForRecords(*options.today);
    dlg_.ShowSavedValues();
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
    if (host_.IsRunning() && !RanWithoutHostError([&] { dlg_.AttachHost(host_); })) {
      return cli_exit::kNoHost;
    }
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    ImportReport report = MakeImportReport(dlg_, options_.statement, fields_);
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
    if (!RanWithoutHostError([&] { dlg_.AttachHost(books); })) return cli_exit::kNoHost;
    if (!SelectRange(books.UsesRealBooks())) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;

    const std::size_t before = screen_.Messages().size();
    screen_.Hold(true);
    dlg_.OnCommand(control::kPostBookings);
    screen_.Hold(false);
    const auto& messages = screen_.Messages();
    const bool posted = messages.size() == before + 1 && messages.back() == posting_text::kPosted;
    if (!posted) {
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
    if (!RanWithoutHostError([&] { dlg_.AttachHost(host_); })) return cli_exit::kNoHost;
    if (!SelectRange(true)) return cli_exit::kUsage;
    if (int loaded = LoadStatement(); loaded != cli_exit::kOk) return loaded;
    const std::size_t before = screen_.Messages().size();
    dlg_.OnCommand(control::kPostBookings);
    const auto& messages = screen_.Messages();
    const bool posted = messages.size() == before + 1 && messages.back() == posting_text::kPosted;
    return posted ? cli_exit::kOk : cli_exit::kFailed;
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
    std::string range = options_.range.value_or(dlg_.Exit().lastRange);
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
    const std::size_t before = screen_.Messages().size();
    if (!RanWithoutHostError([&] { dlg_.LoadStatement(path); })) return cli_exit::kNoHost;
    // The fill may report rows booked already; the reader's message means no statement.
    const auto& messages = screen_.Messages();
    if (std::find(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end(),
                  import_text::kCannotOpenFile) != messages.end())
      return cli_exit::kUsage;
    if (dlg_.Statement().empty())
      return FileError(err_, "Die Datei " + Quoted(path) + " ist leer.");
    const UserSettings settings = dlg_.Settings().ReadUserSettings();
    for (const std::string* column :
         {&settings.dateColumn, &settings.grossColumn, &settings.feeColumn}) {
      if (!FindStatementColumn(dlg_.Statement(), *column)) {
        return FileError(err_, "Die Datei " + Quoted(path) + " ist kein Kontoauszug: die Spalte " +
                                   Quoted(*column) + " fehlt in der ersten Zeile.");
      }
    }
    return cli_exit::kOk;
  }

  // Without books, the year the run checks every row against: the first active row's, the year
  // the run would compare the others with.
  std::int16_t FirstActiveRowYear() const {
    const CellTable& table = dlg_.ImportTable();
    for (int row = 0; row < table.GetItemCount(); ++row) {
      if (!dlg_.IsRowActive(row)) continue;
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
  CImportDlg dlg_;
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
