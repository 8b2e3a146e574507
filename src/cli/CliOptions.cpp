/*
 * Turns the arguments of brisolux-cli into a ParsedCommandLine and supplies its German help texts.
 * ParseCommandLine looks at the first argument, which decides between general help, writing
 * default settings and a command. For a command, OptionReader walks the remaining arguments and
 * fills a CliOptions, with the command deciding which options are known. Problems travel back as
 * error strings, empty meaning success, and the first one ends the reading. Nothing here touches
 * the file system or the host, so a path or range that reads well may still be refused later.
 */
#include "cli/CliOptions.h"

#include <array>
#include <utility>

#include "text/Text.h"

namespace {

constexpr std::string_view kOverview =
    "Aufruf: brisolux-cli BEFEHL KONTOAUSZUG [OPTIONEN]\n"
    "        brisolux-cli --init-settings ORDNER\n"
    "\n"
    "Prüft und bucht einen Paypal-Kontoauszug (CSV) ohne Fenster, mit denselben Einstellungen\n"
    "(settings.ini) und Ergänzungsregeln (rules.ini) wie das Fenster. brisolux-cli liest diese\n"
    "Dateien nur (außer: --yes übernimmt einen erkannten Aufbau des Kontoauszugs in\n"
    "settings.ini); fehlt eine, bricht es ab (Rückgabewert 2).\n"
    "\n"
    "Befehle:\n"
    "  check    zeigt die Importtabelle mit dem Grund jeder fehlerhaften Zeile\n"
    "  records  zeigt die Buchungssätze, die eingestellt würden, ohne sie einzustellen\n"
    "  post     stellt die Buchungen in den Stapel des Buchhaltungsprogramms ein\n"
    "\n"
    "  --init-settings ORDNER  schreibt settings.ini und rules.ini mit den Vorgaben des\n"
    "                     Fensters in ORDNER (legt ihn an; vorhandene Dateien bleiben)\n"
    "\n"
    "brisolux-cli BEFEHL --help zeigt die Optionen eines Befehls.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  in Ordnung (post: Buchungen eingestellt)\n"
    "  1  eine Zeile ist fehlerhaft, oder das Buchhaltungsprogramm hat die Buchungen abgelehnt\n"
    "  2  Aufruf-, Einstellungs- oder Dateifehler\n"
    "  3  kein Buchhaltungsprogramm erreichbar, oder es ist während des Befehls ausgefallen\n"
    "     oder hat nicht rechtzeitig geantwortet\n"
    "  4  nichts zu buchen: alle Zeilen bereits gebucht oder inaktiv, oder die Frage nach\n"
    "     erneuter Buchung mit Nein beantwortet (post, records)\n"
    "  5  die Buchhaltung weicht vom Guthaben laut Paypal ab (check --strict-balance)\n"
    "  6  nicht genug Arbeitsspeicher (etwa unter ulimit -v), oder der Thread der\n"
    "     Busverbindung startet nicht\n"
    "Strg+C bei post sagt, ob die Übergabe schon begonnen hatte.\n";

// HelpText puts this directly behind a command's own text. It has no heading because it continues
// the "Optionen:" list there, so that list must stay the last part of each command's text.
constexpr std::string_view kCommonOptions =
    "  --settings PFAD    ein Ordner mit settings.ini und rules.ini, oder eine\n"
    "                     Einstellungsdatei (rules.ini dann neben ihr); Vorgabe: der Datenordner\n"
    "                     des Moduls (~/.config/Velmora/module/Brisolux)\n"
    "  --rules DATEI      die Ergänzungsregeln aus DATEI statt aus rules.ini\n"
    "  --timeout SEKUNDEN wartet auf jede Antwort des Buchhaltungsprogramms höchstens so lange\n"
    "                     (Vorgabe 25), auf die Übergabe der Buchungen so lange (Vorgabe 60)\n"
    "                     plus 5 s je volle 10.000 Zeilen oder MB; danach Rückgabewert 3\n"
    "  --yes              beantwortet Ja/Nein-Fragen des Fensters mit Ja (sonst: Nein):\n"
    "                     erneut buchen; die Einstellungen eines erkannten Aufbaus übernehmen\n"
    "  --help             diese Hilfe\n";

// The options listed in the three command texts mirror the test in ReadOption: --format and
// --strict-balance are known to check alone, --range and --today to records and post. A change to
// one side needs the other.
constexpr std::string_view kCheckHelp =
    "Aufruf: brisolux-cli check KONTOAUSZUG [--format text|csv|json] [OPTIONEN]\n"
    "\n"
    "Liest den Kontoauszug wie das Fenster und zeigt die Importtabelle: Zeile, Ok?, Fallart,\n"
    "Konten, Datum, Brutto, Gebühren, Buchungstext und für jede aktive Zeile, die die\n"
    "Prüfung nicht besteht oder an der records und post anhalten würden (andere Währung als\n"
    "EUR, unbekanntes Konto, anderes Jahr, Steuerzeichen im Buchungstext), den Grund;\n"
    "Steuerzeichen erscheinen maskiert (\\x1B). Läuft das Buchhaltungsprogramm, auch den\n"
    "Saldo des Paypal-Kontos vor und nach dem Import und die bereits gebuchten Zeilen.\n"
    "Trägt der Kontoauszug Paypals Guthaben, auch das Guthaben laut Paypal vor und nach dem\n"
    "Kontoauszug, in der Spalte Paypal-Guthaben jede Zeile, die anders gebucht wird, als sie\n"
    "das Guthaben bewegt, und für jeden Monat das Guthaben an seinem Ende.\n"
    "Zeilen eines Vorgangs (Spalte Zugehöriger Transaktionscode) nennt die Spalte Grund:\n"
    "eine Zahlung in fremder Währung mit Betrag, Währung und Kurs (gebucht in Euro), ihre\n"
    "Umrechnung, Einbehaltung und Freigabe, Rückbuchungen und Warenkorbartikel mit der\n"
    "Zeile, zu der sie gehören (JSON: linked).\n"
    "Rückgabewert 0, wenn jede aktive Zeile die Prüfung besteht, sonst 1.\n"
    "\n"
    "Optionen:\n"
    "  --format FORMAT    text (ausgerichtete Spalten, Vorgabe), csv oder json\n"
    "  --strict-balance   Rückgabewert 5, wenn jede aktive Zeile die Prüfung besteht, die\n"
    "                     Buchhaltung aber vom Guthaben laut Paypal abweicht: vor oder nach\n"
    "                     dem Import, oder (ohne Buchhaltungsprogramm) um die Summe der Zeilen,\n"
    "                     die anders gebucht werden, als sie es bewegen\n";

constexpr std::string_view kRecordsHelp =
    "Aufruf: brisolux-cli records KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]\n"
    "\n"
    "Führt die Prüfungen der Buchung durch und zeigt die Buchungssätze, die dabei an das\n"
    "Buchhaltungsprogramm gingen, ohne sie zu übergeben. Läuft das Buchhaltungsprogramm,\n"
    "mit den echten Belegnummern und Steuerschlüsseln; sonst sind die Belegnummern\n"
    "Platzhalter ab 0, jeder Steuerschlüssel ist 0, jedes Konto gilt als vorhanden und das\n"
    "Buchungsjahr ist das Jahr der ersten aktiven Zeile (ein Hinweis auf stderr sagt das).\n"
    "Rückgabewert 4, wenn keine Zeile einen Buchungssatz ergäbe.\n"
    "\n"
    "Optionen:\n"
    "  --range NAME       Belegkreis (Vorgabe: der zuletzt im Fenster gewählte; ohne ihn\n"
    "                     Rückgabewert 2)\n"
    "  --today DATUM      Erfassungsdatum der Buchungssätze (Vorgabe: heute)\n";

constexpr std::string_view kPostHelp =
    "Aufruf: brisolux-cli post KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]\n"
    "\n"
    "Bucht wie die Schaltfläche des Fensters: prüft jede aktive Zeile und stellt alle\n"
    "Buchungen in einem Aufruf in den Stapel des Buchhaltungsprogramms ein, oder keine.\n"
    "Die Meldungen erscheinen auf stderr. Ohne laufendes Buchhaltungsprogramm wird nichts\n"
    "gebucht (Rückgabewert 3); ist keine Zeile zu buchen, sagt das eine Zeile\n"
    "(Rückgabewert 4).\n"
    "\n"
    "Optionen:\n"
    "  --range NAME       Belegkreis (Vorgabe: der zuletzt im Fenster gewählte; ohne ihn\n"
    "                     Rückgabewert 2)\n"
    "  --today DATUM      Erfassungsdatum der Buchungssätze (Vorgabe: heute)\n";

// A new command needs an entry here, a larger array size, and its own case in HelpText, which
// gives the post text to whatever is neither check nor records.
constexpr std::array<std::pair<std::string_view, CliCommand>, 3> kCommands = {{
    {"check", CliCommand::Check},
    {"records", CliCommand::Records},
    {"post", CliCommand::Post},
}};

// Names match whole and in lower case: "Check" or "rec" finds nothing.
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

// 86400, a number of five digits. SecondsNamed refuses longer texts, so a limit above 99999 would
// need its length test widened too.
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

// Whole seconds from 1 to a day.
std::optional<int> SecondsNamed(std::string_view text) {
  // Five digits reach at most 99999, so the sum below cannot overflow an int. Leading zeros count
  // towards the length: "00025" gives 25, "000025" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int seconds = 0;
  for (char c : text) {
    // Signs, blanks and fractions end here: "+5" and "2.5" are refused.
    if (!IsDigit(c)) return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  // The length test alone would let 0 and, say, 90000 through.
  if (seconds < 1 || seconds > kMaxTimeoutSeconds) return std::nullopt;
  return seconds;
}

// dd.mm.yyyy with digits where the record line wants them.
bool IsDateText(std::string_view text) {
  // The length is tested first, which keeps the fixed indexes here and below within the text.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (!IsDigit(text[i])) return false;
  }
  // Only the form is checked, not the calendar: "99.99.2024" passes, "1.2.2024" does not.
  return true;
}

// The result carries nothing but the message: options, initSettings and help stay unset, which is
// how the caller comes to report the error.
ParsedCommandLine Error(std::string message) {
  ParsedCommandLine parsed;
  parsed.error = std::move(message);
  return parsed;
}

// Reads the arguments of one command in a single pass. Read and Value share next_, so an object
// serves for one command line.
class OptionReader {
 public:
  OptionReader(const std::vector<std::string_view>& args, CliCommand command)
      : args_(args), command_(command) {}

  // Reads every argument after the command; an error text when one does not fit.
  std::string Read(CliOptions& options, bool& help) {
    // Starts at 1 because args[0] is the command. Value may move next_ on within a pass, so that
    // the increment then skips the value it took.
    for (next_ = 1; next_ < args_.size(); ++next_) {
      std::string_view arg = args_[next_];
      std::string error;
      if (arg.starts_with("--")) {
        error = ReadOption(arg, options, help);
      } else if (options.statement.empty()) {
        // Only a leading "--" marks an option, so "-x" is taken as the statement. Statement and
        // options may come in either order.
        options.statement = std::string(arg);
      } else {
        error = "Überzähliges Argument '" + std::string(arg) + "'.";
      }
      // Later arguments stay unread after an error, including a --help among them.
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  // "--name value" or "--name=value".
  bool Value(std::string_view& name, std::string_view& value) {
    // Splits at the first '=', so "--rules=a=b" gives the value "a=b". "--rules=" succeeds with an
    // empty value, which ReadOption refuses. A value given this way may begin with "--".
    if (std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      return true;
    }
    // The next option is no value: "--range --yes" lacks the range.
    if (next_ + 1 >= args_.size() || args_[next_ + 1].starts_with("--")) return false;
    // Steps onto the value, so that Read does not take it for the statement or an option.
    value = args_[++next_];
    return true;
  }

  // Handles one option and returns an error text, or an empty one when it fits. Switches are
  // compared whole and come first, since they take no value: "--yes=1" matches none of them and
  // ends as an unknown option. A repeated option overwrites the earlier one, so "--format csv
  // --format json" gives json.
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
    if (name == "--strict-balance" && command_ == CliCommand::Check) {
      options.strictBalance = true;
      return {};
    }
    // The name without its value, for the test and the message. Without '=' find returns npos, and
    // substr then keeps the whole text.
    std::string_view bare = name.substr(0, name.find('='));
    // Tested before a value is looked for, so that a misplaced option is called unknown rather
    // than short of a value: "post --format" reports the option itself.
    const bool known = bare == "--settings" || bare == "--rules" || bare == "--timeout" ||
                       (bare == "--format" && command_ == CliCommand::Check) ||
                       ((bare == "--range" || bare == "--today") && command_ != CliCommand::Check);
    if (!known) return "Unbekannte Option '" + std::string(bare) + "'.";
    // Value also cuts name down to the part before '=', which the comparisons below rely on.
    if (!Value(name, value) || value.empty()) {
      return "Die Option '" + std::string(name) + "' braucht einen Wert.";
    }
    if (name == "--settings") {
      options.settings = std::filesystem::path(value);
    } else if (name == "--rules") {
      options.rules = std::filesystem::path(value);
    } else if (name == "--timeout") {
      const std::optional<int> seconds = SecondsNamed(value);
      if (!seconds) {
        return "Die Wartezeit '" + std::string(value) + "' ist keine Zahl von 1 bis " +
               std::to_string(kMaxTimeoutSeconds) + " (Sekunden).";
      }
      options.timeoutSeconds = *seconds;
    } else if (name == "--format") {
      std::optional<OutputFormat> format = FormatNamed(value);
      if (!format) return "Unbekanntes Format '" + std::string(value) + "' (text, csv, json).";
      options.format = *format;
    } else if (name == "--range") {
      options.range = std::string(value);
    } else if (!IsDateText(value)) {
      // Only --today can arrive here, because the known test let no other name through. An option
      // added to that test needs its own branch above, or its value would be read as a date.
      return "Das Datum '" + std::string(value) + "' hat nicht die Form TT.MM.JJJJ.";
    } else {
      options.today = std::string(value);
    }
    return {};
  }

  // A reference, so the vector must outlive the reader. ParseCommandLine uses the reader within
  // one expression.
  const std::vector<std::string_view>& args_;
  CliCommand command_;
  // Index of the argument being read, or of the value just taken with it.
  std::size_t next_ = 1;
};

// "--init-settings FOLDER" or "--init-settings=FOLDER", alone.
ParsedCommandLine ParseInitSettings(const std::vector<std::string_view>& args) {
  std::string_view first = args[0];
  std::string_view folder;
  // How many arguments the option takes up: one when the folder follows '=', two when it stands
  // apart. Whatever lies beyond is surplus.
  std::size_t used = 1;
  if (first == "--init-settings") {
    if (args.size() > 1) folder = args[1];
    used = 2;
  } else if (first.starts_with("--init-settings=")) {
    folder = first.substr(first.find('=') + 1);
  } else {
    // The caller tests only the beginning of the word, so "--init-settings-x" gets this far.
    return Error("Unbekannte Option '" + std::string(first) + "'.");
  }
  // Also covers a lone "--init-settings", where used is already 2 though there is one argument.
  // Unlike in Value, a folder beginning with "--" is refused after '=' as well.
  if (folder.empty() || folder.starts_with("--"))
    return Error("Die Option '--init-settings' braucht einen Ordner.");
  // Other options are surplus here too: "--init-settings DIR --yes" is refused, naming '--yes'.
  if (args.size() > used) return Error("Überzähliges Argument '" + std::string(args[used]) + "'.");
  ParsedCommandLine parsed;
  parsed.initSettings = std::filesystem::path(folder);
  return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  ParsedCommandLine parsed;
  if (args.empty()) return Error("Kein Befehl angegeben.");
  // Further arguments are ignored and helpCommand stays empty, so "help check" shows the overview,
  // not the help of check.
  if (args[0] == "--help" || args[0] == "help") {
    parsed.help = true;
    return parsed;
  }
  // Must come before the command lookup, which would call this an unknown command. The prefix test
  // catches both spellings.
  if (std::string_view first = args[0]; first.starts_with("--init-settings")) {
    return ParseInitSettings(args);
  }
  // The command has to come first: in "--yes check FILE" the word '--yes' is reported as an
  // unknown command.
  std::optional<CliCommand> command = CommandNamed(args[0]);
  if (!command) return Error("Unbekannter Befehl '" + std::string(args[0]) + "'.");

  CliOptions options;
  options.command = *command;
  bool help = false;
  std::string error = OptionReader(args, *command).Read(options, help);
  // Help is looked at before the error, so "check --help --bad" shows the help of check. In "check
  // --bad --help" reading stopped at '--bad', help is still false, and the error is reported.
  if (help) {
    parsed.help = true;
    parsed.helpCommand = command;
    return parsed;
  }
  if (!error.empty()) return Error(std::move(error));
  // Tested after help, which needs no statement. An empty argument counts as none.
  if (options.statement.empty()) return Error("Kein Kontoauszug angegeben.");
  // Set only on this path, so a caller that finds options has a command and a statement that is
  // not empty.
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
