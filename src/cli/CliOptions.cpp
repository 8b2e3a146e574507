#include "cli/CliOptions.h"

#include <array>
#include <utility>

#include "text/Text.h"

namespace {

constexpr std::string_view kOverview =
    "Aufruf: brisolux-cli BEFEHL KONTOAUSZUG [OPTIONEN]\n"
    "\n"
    "Prüft und bucht einen Paypal-Kontoauszug (CSV) ohne Fenster, mit denselben Einstellungen\n"
    "(settings.ini) und Ergänzungsregeln (rules.ini) wie das Fenster.\n"
    "\n"
    "Befehle:\n"
    "  check    zeigt die Importtabelle mit dem Grund jeder fehlerhaften Zeile\n"
    "  records  zeigt die Buchungssätze, die eingestellt würden, ohne sie einzustellen\n"
    "  post     stellt die Buchungen in den Stapel des Buchhaltungsprogramms ein\n"
    "\n"
    "brisolux-cli BEFEHL --help zeigt die Optionen eines Befehls.\n"
    "\n"
    "Rückgabewerte: 0 in Ordnung, 1 eine Zeile ist fehlerhaft oder die Buchung wurde\n"
    "abgelehnt, 2 Aufruf- oder Dateifehler, 3 kein Buchhaltungsprogramm erreichbar.\n";

constexpr std::string_view kCommonOptions =
    "  --settings ORDNER  settings.ini und rules.ini aus ORDNER statt aus dem Datenordner\n"
    "                     des Moduls (~/.config/Velmora/module/Brisolux)\n"
    "  --yes              beantwortet Ja/Nein-Fragen des Fensters mit Ja (sonst: Nein)\n"
    "  --help             diese Hilfe\n";

constexpr std::string_view kCheckHelp =
    "Aufruf: brisolux-cli check KONTOAUSZUG [--format text|csv|json] [OPTIONEN]\n"
    "\n"
    "Liest den Kontoauszug wie das Fenster und zeigt die Importtabelle: Zeile, Ok?, Fallart,\n"
    "Konten, Datum, Brutto, Gebühren, Buchungstext und für jede aktive Zeile, die die\n"
    "Prüfung nicht besteht, den Grund. Läuft das Buchhaltungsprogramm, auch den Saldo des\n"
    "Paypal-Kontos vor und nach dem Import.\n"
    "Rückgabewert 0, wenn jede aktive Zeile die Prüfung besteht, sonst 1.\n"
    "\n"
    "Optionen:\n"
    "  --format FORMAT    text (ausgerichtete Spalten, Vorgabe), csv oder json\n";

constexpr std::string_view kRecordsHelp =
    "Aufruf: brisolux-cli records KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]\n"
    "\n"
    "Führt die Prüfungen der Buchung durch und zeigt die Buchungssätze, die dabei an das\n"
    "Buchhaltungsprogramm gingen, ohne sie zu übergeben. Läuft das Buchhaltungsprogramm,\n"
    "mit den echten Belegnummern und Steuerschlüsseln; sonst sind die Belegnummern\n"
    "Platzhalter ab 0, jeder Steuerschlüssel ist 0, jedes Konto gilt als vorhanden und das\n"
    "Buchungsjahr ist das Jahr der ersten aktiven Zeile (ein Hinweis auf stderr sagt das).\n"
    "\n"
    "Optionen:\n"
    "  --range NAME       Belegkreis (Vorgabe: der zuletzt im Fenster gewählte)\n"
    "  --today DATUM      Erfassungsdatum der Buchungssätze (Vorgabe: heute)\n";

constexpr std::string_view kPostHelp =
    "Aufruf: brisolux-cli post KONTOAUSZUG --range NAME [--today TT.MM.JJJJ] [OPTIONEN]\n"
    "\n"
    "Bucht wie die Schaltfläche des Fensters: prüft jede aktive Zeile und stellt alle\n"
    "Buchungen in einem Aufruf in den Stapel des Buchhaltungsprogramms ein, oder keine.\n"
    "Die Meldungen des Fensters erscheinen auf stderr. Ohne laufendes\n"
    "Buchhaltungsprogramm wird nichts gebucht (Rückgabewert 3).\n"
    "\n"
    "Optionen:\n"
    "  --range NAME       Belegkreis (Pflicht)\n"
    "  --today DATUM      Erfassungsdatum der Buchungssätze (Vorgabe: heute)\n";

constexpr std::array<std::pair<std::string_view, CliCommand>, 3> kCommands = {{
    {"check", CliCommand::Check},
    {"records", CliCommand::Records},
    {"post", CliCommand::Post},
}};

std::optional<CliCommand> CommandNamed(std::string_view name) {
  for (const auto& [commandName, command] : kCommands) {
    if (commandName == name) return command;
  }
  return std::nullopt;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

// dd.mm.yyyy with digits where the record line wants them.
bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

ParsedCommandLine Error(std::string message) {
  ParsedCommandLine parsed;
  parsed.error = std::move(message);
  return parsed;
}

class OptionReader {
 public:
  OptionReader(const std::vector<std::string_view>& args, CliCommand command)
      : args_(args), command_(command) {}

  // Reads every argument after the command; an error text when one does not fit.
  std::string Read(CliOptions& options, bool& help) {
    for (next_ = 1; next_ < args_.size(); ++next_) {
      std::string_view arg = args_[next_];
      std::string error;
      if (arg.starts_with("--")) {
        error = ReadOption(arg, options, help);
      } else if (options.statement.empty()) {
        options.statement = std::string(arg);
      } else {
        error = "Überzähliges Argument '" + std::string(arg) + "'.";
      }
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  // "--name value" or "--name=value".
  bool Value(std::string_view& name, std::string_view& value) {
    if (std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      return true;
    }
    // The next option is no value: "--range --yes" lacks the range.
    if (next_ + 1 >= args_.size() || args_[next_ + 1].starts_with("--")) return false;
    value = args_[++next_];
    return true;
  }

  std::string ReadOption(std::string_view arg, CliOptions& options, bool& help) {
    std::string_view name = arg, value;
    if (name == "--help") {
      help = true;
      return {};
    }
    if (name == "--yes") {
      options.yes = true;
      return {};
    }
    std::string_view bare = name.substr(0, name.find('='));
    const bool known = bare == "--settings" ||
                       (bare == "--format" && command_ == CliCommand::Check) ||
                       ((bare == "--range" || bare == "--today") && command_ != CliCommand::Check);
    if (!known) return "Unbekannte Option '" + std::string(bare) + "'.";
    if (!Value(name, value) || value.empty()) {
      return "Die Option '" + std::string(name) + "' braucht einen Wert.";
    }
    if (name == "--settings") {
      options.settingsFolder = std::filesystem::path(value);
    } else if (name == "--format") {
      std::optional<OutputFormat> format = FormatNamed(value);
      if (!format) return "Unbekanntes Format '" + std::string(value) + "' (text, csv, json).";
      options.format = *format;
    } else if (name == "--range") {
      options.range = std::string(value);
    } else if (!IsDateText(value)) {
      return "Das Datum '" + std::string(value) + "' hat nicht die Form TT.MM.JJJJ.";
    } else {
      options.today = std::string(value);
    }
    return {};
  }

  const std::vector<std::string_view>& args_;
  CliCommand command_;
  std::size_t next_ = 1;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  ParsedCommandLine parsed;
  if (args.empty()) return Error("Kein Befehl angegeben.");
  if (args[0] == "--help" || args[0] == "help") {
    parsed.help = true;
    return parsed;
  }
  std::optional<CliCommand> command = CommandNamed(args[0]);
  if (!command) return Error("Unbekannter Befehl '" + std::string(args[0]) + "'.");

  CliOptions options;
  options.command = *command;
  bool help = false;
  std::string error = OptionReader(args, *command).Read(options, help);
  if (help) {
    parsed.help = true;
    parsed.helpCommand = command;
    return parsed;
  }
  if (!error.empty()) return Error(std::move(error));
  if (options.statement.empty()) return Error("Kein Kontoauszug angegeben.");
  if (*command == CliCommand::Post && !options.range) {
    return Error("post braucht den Belegkreis: --range NAME.");
  }
  parsed.options = std::move(options);
  return parsed;
}

std::string HelpText(std::optional<CliCommand> command) {
  if (!command) return std::string(kOverview);
  std::string_view own = *command == CliCommand::Check     ? kCheckHelp
                         : *command == CliCommand::Records ? kRecordsHelp
                                                           : kPostHelp;
  std::string text(own);
  text += kCommonOptions;
  return text;
}
