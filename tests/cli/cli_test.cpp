// brisolux-cli run as a process, as a user or a scheduled job runs it: without a display, with
// the settings folder of the test (the window's first-start files), unattached (a bus address
// that leads nowhere) or attached to a real `quorva serve` on demo books over a private bus.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/IniFile.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"
#include "text/Amount.h"
#include "text/Fields.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";

// Rows that the default criteria ignore, and nothing else.
const std::string kStatementOfIgnoredRows =
    "\xEF\xBB\xBF"
    "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\r\n"
    "08.03.2012,Ohne,Zahlung gesendet,Abgeschlossen,\"0,00\",\"0,00\",T4\r\n"
    "09.03.2012,Offen,Zahlung gesendet,Ausstehend,\"-5,00\",\"0,00\",T5\r\n";

// The example with a fourth row that the default criteria ignore.
const std::string kStatementWithIgnoredRow =
    kExampleStatement + "08.03.2012,Ohne,Zahlung gesendet,Abgeschlossen,\"0,00\",\"0,00\",T4\r\n";

const std::string kCheckText =
    "Zeile  Ok?  Fallart          Sollkonto  Habenkonto  Gebührenkto  Datum          Brutto  "
    "Gebühren  Buchungstext                             Grund\n"
    "    1  >    Umbuchung (ein)       1210        1360               05.03.2012     100,00  "
    "          Einzahlungen Bank T1\n"
    "    2  ?    Kauf                              1210               06.03.2012  -1.012,50  "
    "          Zahlung gesendet Lampen GmbH T2          Sollkonto ungültig, editierbar\n"
    "    3  >01  Verkauf               1210        8400         4970  07.03.2012      40,00  "
    "   -1,06  Website-Zahlung erhalten Max Muster T3\n"
    "    4       ignorieren                                           08.03.2012             "
    "          Zahlung gesendet Ohne T4\n"
    "\n"
    "Zeilen: 4, aktiv: 3, fehlerhaft: 1\n";

// After the line that names the statement.
const std::string kCheckJsonRest =
    " \"attached\": false,\n"
    " \"balanceBefore\": null,\n"
    " \"balanceAfter\": null,\n"
    " \"inBatch\": null,\n"
    " \"activeRows\": 3,\n"
    " \"failedRows\": 1,\n"
    " \"postedRows\": 0,\n"
    " \"rows\": [\n"
    "  {\"row\": 1, \"active\": true, \"passed\": true, \"ok\": \">\", \"case\": \"Umbuchung "
    "(ein)\", "
    "\"debit\": \"1210\", \"credit\": \"1360\", \"feeAccount\": \"\", \"date\": \"05.03.2012\", "
    "\"gross\": \"100,00\", \"fee\": \"\", \"text\": \"Einzahlungen Bank T1 \", \"reason\": "
    "null, \"posted\": null},\n"
    "  {\"row\": 2, \"active\": true, \"passed\": false, \"ok\": \"?\", \"case\": \"Kauf\", "
    "\"debit\": \"\", \"credit\": \"1210\", \"feeAccount\": \"\", \"date\": \"06.03.2012\", "
    "\"gross\": \"-1.012,50\", \"fee\": \"\", \"text\": \"Zahlung gesendet Lampen GmbH T2 \", "
    "\"reason\": \"Sollkonto ungültig, editierbar\", \"posted\": null},\n"
    "  {\"row\": 3, \"active\": true, \"passed\": true, \"ok\": \">01\", \"case\": \"Verkauf\", "
    "\"debit\": \"1210\", \"credit\": \"8400\", \"feeAccount\": \"4970\", \"date\": "
    "\"07.03.2012\", "
    "\"gross\": \"40,00\", \"fee\": \"-1,06\", \"text\": \"Website-Zahlung erhalten Max Muster T3 "
    "\", "
    "\"reason\": null, \"posted\": null}\n"
    " ]}\n";

const std::string kCheckCsv =
    "Zeile,Ok?,Fallart,Sollkonto,Habenkonto,Gebührenkto,Datum,Brutto,Gebühren,Buchungstext,"
    "Grund\n"
    "1,>,Umbuchung (ein),1210,1360,,05.03.2012,\"100,00\",,Einzahlungen Bank T1 ,\n"
    "2,?,Kauf,,1210,,06.03.2012,\"-1.012,50\",,Zahlung gesendet Lampen GmbH T2 ,"
    "\"Sollkonto ungültig, editierbar\"\n"
    "3,>01,Verkauf,1210,8400,4970,07.03.2012,\"40,00\",\"-1,06\",Website-Zahlung erhalten Max "
    "Muster T3 ,\n";

constexpr const char* kNothingPosted = "Nichts gebucht: ";

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The record line with field index (from 0) replaced; the example's texts hold no ";".
std::string WithField(const std::string& line, std::size_t index, const std::string& value) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  fields.at(index) = value;
  std::string joined = fields[0];
  for (std::size_t i = 1; i < fields.size(); ++i) joined += ";" + fields[i];
  return joined;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFirstStartFiles(settings_);
    ASSERT_TRUE(WriteBytes(statement_, kExampleStatement));
  }

  // What the window writes at its first start.
  static void WriteFirstStartFiles(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    SettingsFile(folder / "settings.ini").WriteDefaultSettings();
    ASSERT_TRUE(RulesFile(folder / "rules.ini").CreateIfMissing());
  }
  void SaveLastRange(const std::string& range) const {
    ASSERT_TRUE(WriteIniStrings(settings_ / "settings.ini", settings::kExitSection,
                                {{std::string(settings::kLastRange), range}}));
  }

  // Runs the program with the test's settings folder; env entries replace the defaults.
  ProcessResult Cli(std::vector<std::string> args, bool withSettings = true) const {
    args.insert(args.begin(), BRISOLUX_CLI_EXE);
    if (withSettings) {
      args.push_back("--settings");
      args.push_back(settings_.string());
    }
    return RunProcess(args, Environment());
  }
  virtual std::vector<std::string> Environment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string(),
            "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
            "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
  }
  std::string WriteStatement(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(WriteBytes(folder_ / name, bytes));
    return (folder_ / name).string();
  }
  // Rules without a purchase rule: a purchase then lacks its debit account.
  void WriteRulesWithoutPurchases() const {
    ASSERT_TRUE(
        WriteIniStrings(settings_ / "rules.ini", rules::kSection, {{"1", "verkauf|8400|"}}));
  }

  TempFolder folder_;
  std::filesystem::path settings_ = folder_ / "settings";
  std::string statement_ = (folder_ / "statement.csv").string();
};

TEST_F(CliTest, CheckPrintsTheTableAlignedWithTheReasonOfAFailingRow) {
  WriteRulesWithoutPurchases();
  const std::string path = WriteStatement("four.csv", kStatementWithIgnoredRow);
  ProcessResult run = Cli({"check", path});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kCheckText);
}

// Rows whose record lines the host would refuse count as failing, each with its reason.
TEST_F(CliTest, CheckCountsRowsTheHostWouldRefuse) {
  std::string statement = kExampleStatement;
  statement.replace(statement.find("05.03.2012"), 10, std::string("05.03.\x01") + "2012");
  statement.replace(statement.find("Lampen GmbH"), 11, "Lampen \"GmbH");
  const std::string path = WriteStatement("refused.csv", statement);
  ProcessResult run = Cli({"check", path, "--format", "csv"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const Lines lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_TRUE(lines[1].starts_with("1,?,")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(",Datum ungültig")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("2,?,")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(",Anführungszeichen in der Zeile der Importdatei")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("3,>02,")) << lines[3];

  ProcessResult text = Cli({"check", path});
  EXPECT_NE(text.out.find("Zeilen: 3, aktiv: 3, fehlerhaft: 2\n"), std::string::npos) << text.out;
}

// check fails every row that records (and post) would stop at, with the message they stop with:
// texts the record lines cannot carry, a currency other than EUR, a row of another year.
TEST_F(CliTest, CheckRefusesWhatRecordsRefuses) {
  struct Case {
    const char* name;
    std::string row;
    std::string message;
  };
  const std::string header =
      "\xEF\xBB\xBF"
      "Datum,Name,Art,Status,Währung,Brutto,Gebühr,Transaktionscode\r\n";
  const std::string good =
      "05.03.2012,Bank,Einzahlungen,Abgeschlossen,EUR,\"100,00\",\"0,00\",T1\r\n";
  const std::string control =
      "Der Buchungstext in Zeile 2 enthält ein Steuerzeichen (zum Beispiel einen Zeilenumbruch "
      "oder Tabulator) und kann nicht an das Buchhaltungsprogramm übergeben werden. Bitte "
      "korrigieren Sie den Buchungstext in der Tabelle.";
  auto currency = [](const std::string& shown) {
    return "Die 2. Zeile lautet auf die Währung '" + shown +
           "'. Es können nur Buchungen in EUR eingestellt werden. Bitte deaktivieren Sie diese "
           "Zeile und buchen Sie sie von Hand.";
  };
  const Case cases[] = {
      {"ControlCharacterInText",
       "06.03.2012,Bank\x01Nord,Einzahlungen,Abgeschlossen,EUR,\"50,00\",\"0,00\",T2\r\n", control},
      {"NulInText",
       std::string("06.03.2012,Bank") + '\0' +
           "Nord,Einzahlungen,Abgeschlossen,EUR,\"50,00\",\"0,00\",T2\r\n",
       control},
      {"EuroFollowedByJunk",
       "06.03.2012,Bank,Einzahlungen,Abgeschlossen,EURx,\"50,00\",\"0,00\",T2\r\n",
       currency("EURx")},
      {"EuroFollowedByEscape",
       "06.03.2012,Bank,Einzahlungen,Abgeschlossen,EUR\x1B[2J,\"50,00\",\"0,00\",T2\r\n",
       currency("EUR\\x1B[2J")},
      {"ForeignCurrency",
       "06.03.2012,Bank,Einzahlungen,Abgeschlossen,USD,\"50,00\",\"0,00\",T2\r\n", currency("USD")},
      {"AnotherYear", "31.12.2011,Bank,Einzahlungen,Abgeschlossen,EUR,\"50,00\",\"0,00\",T2\r\n",
       "Buchungsjahr im Buchhaltungsprogramm '2012' stimmt nicht mit dem Jahr der Buchung '2011' "
       "in der 2. Zeile  überein!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteStatement("refused.csv", header + good + c.row);
    ProcessResult check = Cli({"check", path, "--format", "csv"});
    EXPECT_EQ(check.exitCode, 1) << check.err;
    const Lines lines = SplitLines(check.out);
    ASSERT_EQ(lines.size(), 3u) << check.out;
    EXPECT_TRUE(lines[1].starts_with("1,>,")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("," + c.message)) << lines[2];

    ProcessResult records = Cli({"records", path, "--range", "RE"});
    EXPECT_EQ(records.exitCode, 1);
    EXPECT_EQ(records.out, "");
    EXPECT_EQ(records.err, c.message + "\n");
  }
  // Without the faulty row both pass.
  const std::string path = WriteStatement("good.csv", header + good);
  EXPECT_EQ(Cli({"check", path}).exitCode, 0);
  EXPECT_EQ(Cli({"records", path, "--range", "RE"}).exitCode, 0);
}

// Statement bytes reach the terminal shown, never obeyed: an escape sequence in a name arrives as
// text in the text and CSV reports.
TEST_F(CliTest, CheckShowsControlCharactersEscaped) {
  std::string statement = kExampleStatement;
  statement.replace(statement.find("Lampen GmbH"), 11,
                    "Lampen\x1B]0;x\x07\xC2\x9B"
                    "GmbH");
  const std::string path = WriteStatement("escape.csv", statement);
  for (const char* format : {"text", "csv"}) {
    SCOPED_TRACE(format);
    ProcessResult run = Cli({"check", path, "--format", format});
    EXPECT_NE(run.out.find("Lampen\\x1B]0;x\\x07\\u009BGmbH"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);
    EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);
  }
}

TEST_F(CliTest, CheckAsJsonAndCsv) {
  WriteRulesWithoutPurchases();
  ProcessResult json = Cli({"check", statement_, "--format", "json"});
  EXPECT_EQ(json.exitCode, 1) << json.err;
  EXPECT_EQ(json.out, "{\"statement\": \"" + statement_ + "\",\n" + kCheckJsonRest);

  ProcessResult csv = Cli({"check", statement_, "--format=csv"});
  EXPECT_EQ(csv.exitCode, 1) << csv.err;
  EXPECT_EQ(csv.out, kCheckCsv);
}

// A file name is any bytes, but JSON is UTF-8: a byte that is not UTF-8 reads as U+FFFD.
TEST_F(CliTest, CheckAsJsonNamesAStatementWhoseNameIsNotUtf8) {
  WriteRulesWithoutPurchases();
  const std::string path = WriteStatement("\xE4rger.csv", kExampleStatement);
  ProcessResult json = Cli({"check", path, "--format", "json"});
  EXPECT_EQ(json.exitCode, 1) << json.err;
  EXPECT_EQ(json.out, "{\"statement\": \"" + (folder_ / "\xEF\xBF\xBDrger.csv").string() + "\",\n" +
                          kCheckJsonRest);
}

TEST_F(CliTest, ExitStatusesAndMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string errFragment;  // "" for an empty error stream
  };
  const std::string notStatement =
      WriteStatement("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  const std::string empty = WriteStatement("empty.csv", "");
  const std::string headerOnly = WriteStatement("names.csv",
                                                "\xEF\xBB\xBF"
                                                "Datum,Brutto,Gebühr\r\n");
  const std::string missing = (folder_ / "missing.csv").string();
  const Case cases[] = {
      {"every row passes", {"check", statement_}, 0, ""},
      {"no data rows", {"check", headerOnly}, 0, ""},
      {"missing file", {"check", missing}, 2, "Die Datei '" + missing + "' gibt es nicht."},
      {"not a statement",
       {"check", notStatement},
       2,
       "ist kein Kontoauszug: die Spalte 'Datum' fehlt in der ersten Zeile."},
      {"empty file", {"records", empty, "--range", "RE"}, 2, "Die Datei '" + empty + "' ist leer."},
      {"a folder", {"check", folder_.Path()}, 2, "Datei konnte nicht geöffnet werden."},
      {"unknown command", {"book", statement_}, 2, "Unbekannter Befehl 'book'."},
      {"no statement", {"check"}, 2, "Kein Kontoauszug angegeben."},
      {"unknown format", {"check", statement_, "--format", "xml"}, 2, "Unbekanntes Format 'xml'"},
      {"format of another command",
       {"records", statement_, "--format", "json"},
       2,
       "Unbekannte Option '--format'."},
      {"option without value",
       {"records", statement_, "--range"},
       2,
       "Die Option '--range' braucht einen Wert."},
      {"bad date",
       {"records", statement_, "--today", "2012-03-14"},
       2,
       "Das Datum '2012-03-14' hat nicht die Form TT.MM.JJJJ."},
      {"two statements", {"check", statement_, statement_}, 2, "Überzähliges Argument"},
      {"records without a range, none saved",
       {"records", statement_},
       2,
       "brisolux-cli: Kein Belegkreis: Bitte mit --range NAME angeben"},
      {"post without host",
       {"post", statement_, "--range", "RE"},
       3,
       "Keine Verbindung zum Buchhaltungsprogramm. Buchungen können nicht eingestellt werden."},
      {"post without host nor range",
       {"post", statement_},
       3,
       "Keine Verbindung zum Buchhaltungsprogramm. Buchungen können nicht eingestellt werden."},
      {"timeout not a number",
       {"check", statement_, "--timeout", "5s"},
       2,
       "Die Wartezeit '5s' ist keine Zahl von 1 bis 86400 (Sekunden)."},
      {"timeout zero", {"check", statement_, "--timeout=0"}, 2, "Die Wartezeit '0'"},
      {"only inactive rows",
       {"records", WriteStatement("ignored.csv", kStatementOfIgnoredRows), "--range", "RE"},
       4,
       "Nichts zu buchen: Der Kontoauszug hat keine aktive Zeile, die zu buchen ist.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult run = Cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.errFragment.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << run.err;
    }
  }

  ProcessResult noCommand = Cli({}, false);
  EXPECT_EQ(noCommand.exitCode, 2);
  EXPECT_EQ(noCommand.err, "brisolux-cli: Kein Befehl angegeben.\nHilfe: brisolux-cli --help\n");

  ProcessResult badInit = Cli({"--init-settings"}, false);
  EXPECT_EQ(badInit.exitCode, 2);
  EXPECT_EQ(badInit.err,
            "brisolux-cli: Die Option '--init-settings' braucht einen Ordner.\n"
            "Hilfe: brisolux-cli --help\n");
  ProcessResult initAndMore = Cli({"--init-settings", settings_.string(), "check"}, false);
  EXPECT_EQ(initAndMore.exitCode, 2);
  EXPECT_NE(initAndMore.err.find("Überzähliges Argument 'check'."), std::string::npos)
      << initAndMore.err;
}

TEST_F(CliTest, HelpOfEachCommand) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "Aufruf: brisolux-cli BEFEHL KONTOAUSZUG [OPTIONEN]"},
      {{"check", "--help"},
       "Aufruf: brisolux-cli check KONTOAUSZUG [--format text|csv|json] [OPTIONEN]"},
      {{"records", statement_, "--help"},
       "Aufruf: brisolux-cli records KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]"},
      {{"post", "--help"},
       "Aufruf: brisolux-cli post KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]"},
  };
  for (const auto& [args, firstLine] : cases) {
    ProcessResult run = Cli(args, false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), firstLine);
  }
}

TEST_F(CliTest, AccountFieldsComeFromTheSavedExitValues) {
  // The window saves the fields at exit; the next start, and the command line, show them.
  const auto settingsFile = settings_ / "settings.ini";
  ASSERT_TRUE(WriteIniStrings(settingsFile, settings::kExitSection,
                              {{std::string(settings::kPaypalAccount), "1200"},
                               {std::string(settings::kTransitAccount), "1361"}}));
  ProcessResult run = Cli({"check", statement_, "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Lines lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 30), "1,>,Umbuchung (ein),1200,1361,");
  EXPECT_EQ(lines[3].substr(0, 30), "3,>02,Verkauf,1200,8400,4970,0");
}

// A rules file without rule 1 counts as broken: the window offers to repair it, the command line
// says that its rules do not apply and leaves it as it is, with --yes too.
TEST_F(CliTest, BrokenRulesAreReportedNeverRepaired) {
  const auto rulesFile = settings_ / "rules.ini";
  const std::string broken = "[" + std::string(rules::kSection) + "]\n2=kauf|3400|\n";
  ASSERT_TRUE(WriteBytes(rulesFile, broken));
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "--yes" : "without --yes");
    std::vector<std::string> args{"check", statement_};
    if (yes) args.push_back("--yes");
    ProcessResult run = Cli(args);
    EXPECT_EQ(run.err, "Die Regeldatei '" + rulesFile.string() +
                           "' hat keine Regel 1 und gilt als defekt: Ihre Ergänzungsregeln "
                           "gelten nicht. brisolux-cli ändert sie nicht; das Fenster bietet beim "
                           "Start an, sie zu reparieren.\n");
    EXPECT_EQ(run.exitCode, 1);  // without rules the purchase lacks its account
    EXPECT_EQ(ReadBytes(rulesFile), broken);
  }
}

// Without a host the records carry the placeholder numbers from 0 and tax key 0; everything
// else is what the window hands over.
TEST_F(CliTest, RecordsWithoutHostArePlaceholdersOtherwiseTheWindowsLines) {
  ProcessResult run = Cli({"records", statement_, "--range", "RE", "--today", "14.03.2012"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Lines expected = ExampleBatchLines(0);
  for (std::string& line : expected) line = WithField(line, 8, "0");
  EXPECT_EQ(SplitLines(run.out), expected);
  EXPECT_NE(run.err.find("sind die Belegnummern Platzhalter (ab 0), die Steuerschlüssel 0"),
            std::string::npos)
      << run.err;
}

TEST_F(CliTest, RecordsStopAtTheFirstRefusedRowWithTheWindowsMessage) {
  WriteRulesWithoutPurchases();
  ProcessResult run = Cli({"records", statement_, "--range", "RE"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Die 2. Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese Zeile\n");
}

// What is in a folder, recursively: every name with its size and modification time.
std::map<std::string, std::string> Listing(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const auto stamp = entry.last_write_time().time_since_epoch().count();
    const auto size = entry.is_regular_file() ? entry.file_size() : 0;
    entries[fs::relative(entry.path(), folder).string()] =
        std::to_string(size) + " bytes, " + std::to_string(stamp);
  }
  return entries;
}

// Every form --settings takes, and the module's data folder when there is none. The command line
// reads the files it is pointed at and writes nothing: no settings, no rules, no folder.
TEST_F(CliTest, SettingsFormsAreReadAndNothingIsWritten) {
  namespace fs = std::filesystem;
  // Rules with both default rules, beside settings in a folder of their own; the test folder's
  // rules.ini lacks the purchase rule, so which rules were read shows in the exit status.
  const fs::path own = folder_ / "own";
  WriteFirstStartFiles(own);
  ASSERT_TRUE(WriteBytes(own / "meine.ini", ReadBytes(own / "settings.ini")));
  ASSERT_TRUE(WriteBytes(own / "regeln.ini", ReadBytes(own / "rules.ini")));
  WriteRulesWithoutPurchases();
  const fs::path empty = folder_ / "empty";
  fs::create_directories(empty);
  const fs::path lonely = folder_ / "lonely";
  fs::create_directories(lonely);
  ASSERT_TRUE(WriteBytes(lonely / "settings.ini", ReadBytes(settings_ / "settings.ini")));
  const fs::path data = folder_ / "config" / "Velmora" / "module" / "Brisolux";

  struct Case {
    const char* name;
    std::vector<std::string> options;  // placed after the command and statement
    fs::path watched;                  // the folder listed before and after
    int exitCode;                      // of check
    std::string err;                   // the whole error stream of check
  };
  const std::string noFiles =
      "gibt es nicht. brisolux-cli legt keine an. Die Vorgaben schreibt: brisolux-cli "
      "--init-settings ORDNER";
  const Case cases[] = {
      {"folder", {"--settings", settings_.string()}, settings_, 1, ""},
      {"settings file, rules beside", {"--settings", (own / "meine.ini").string()}, own, 0, ""},
      {"settings file and --rules",
       {"--settings", (lonely / "settings.ini").string(), "--rules", (own / "regeln.ini").string()},
       folder_.Path(),
       0,
       ""},
      {"folder and --rules",
       {"--settings", settings_.string(), "--rules", (own / "regeln.ini").string()},
       folder_.Path(),
       0,
       ""},
      {"missing folder",
       {"--settings", (folder_ / "nowhere").string()},
       folder_.Path(),
       2,
       "brisolux-cli: Die Einstellungen '" + (folder_ / "nowhere").string() +
           "' gibt es nicht (weder Ordner noch Datei).\n"},
      {"missing file",
       {"--settings", (own / "keine.ini").string()},
       own,
       2,
       "brisolux-cli: Die Einstellungen '" + (own / "keine.ini").string() +
           "' gibt es nicht (weder Ordner noch Datei).\n"},
      {"folder without files",
       {"--settings", empty.string()},
       empty,
       2,
       "brisolux-cli: Die Einstellungsdatei '" + (empty / "settings.ini").string() + "' " +
           noFiles + ".\n"},
      {"file without rules beside",
       {"--settings", (lonely / "settings.ini").string()},
       lonely,
       2,
       "brisolux-cli: Die Regeldatei '" + (lonely / "rules.ini").string() + "' " + noFiles + ".\n"},
      {"missing rules named",
       {"--settings", settings_.string(), "--rules", (own / "keine.ini").string()},
       folder_.Path(),
       2,
       "brisolux-cli: Die Regeldatei '" + (own / "keine.ini").string() +
           "' gibt es nicht. brisolux-cli legt keine an. Die Vorgaben schreibt: brisolux-cli "
           "--init-settings ORDNER.\n"},
      {"a folder as the rules file",
       {"--settings", settings_.string(), "--rules", empty.string()},
       folder_.Path(),
       2,
       "brisolux-cli: Die Regeldatei '" + empty.string() + "' ist keine Datei.\n"},
      {"no data folder yet",
       {},
       folder_.Path(),
       2,
       "brisolux-cli: Die Einstellungsdatei '" + (data / "settings.ini").string() + "' " + noFiles +
           " (das Fenster legt seine beim ersten Start an).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* command : {"check", "records"}) {
      SCOPED_TRACE(command);
      const auto before = Listing(c.watched);
      std::vector<std::string> args{command, statement_};
      if (std::string(command) == "records") args.insert(args.end(), {"--range", "RE"});
      args.insert(args.end(), c.options.begin(), c.options.end());
      ProcessResult run = Cli(args, false);
      EXPECT_EQ(Listing(c.watched), before);
      if (std::string(command) == "records") {
        // records builds the lines of the rows that pass; the second row needs rule 1.
        if (c.exitCode == 2) {
          EXPECT_EQ(run.exitCode, 2) << run.err;
          EXPECT_EQ(run.err, c.err);
        }
        continue;
      }
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      EXPECT_EQ(run.err, c.err);
    }
  }
  EXPECT_FALSE(fs::exists(folder_ / "config"));
}

// --init-settings writes what the window writes at its first start, into the folder named, and
// never over a file that is there.
TEST_F(CliTest, InitSettingsWritesTheFirstStartFilesWhereNoneAre) {
  namespace fs = std::filesystem;
  const fs::path target = folder_ / "neu" / "buecher-2012";
  ProcessResult init = Cli({"--init-settings", target.string()}, false);
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_EQ(init.out, "Geschrieben: " + (target / "settings.ini").string() +
                          "\nGeschrieben: " + (target / "rules.ini").string() + "\n");
  EXPECT_EQ(init.err, "");
  for (const char* name : {"settings.ini", "rules.ini"}) {
    EXPECT_EQ(ReadBytes(target / name), ReadBytes(settings_ / name)) << name;
  }
  // The files it wrote are ones the commands take.
  EXPECT_EQ(Cli({"check", statement_, "--settings", target.string()}, false).exitCode, 0);

  const std::string own = "[" + std::string(rules::kSection) + "]\n1=verkauf|8400|\n";
  ASSERT_TRUE(WriteBytes(target / "rules.ini", own));
  fs::remove(target / "settings.ini");
  ProcessResult again = Cli({"--init-settings=" + target.string()}, false);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "Geschrieben: " + (target / "settings.ini").string() +
                           "\nUnverändert (gibt es schon): " + (target / "rules.ini").string() +
                           "\n");
  EXPECT_EQ(ReadBytes(target / "rules.ini"), own);

  // A file where the folder should be: nothing to write into.
  ASSERT_TRUE(WriteBytes(folder_ / "datei", "x"));
  ProcessResult blocked = Cli({"--init-settings", (folder_ / "datei").string()}, false);
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_NE(blocked.err.find("ist nicht anlegbar"), std::string::npos) << blocked.err;
  EXPECT_EQ(ReadBytes(folder_ / "datei"), "x");
}

// Unattached, records take the range the window saved; the placeholder numbers are said.
TEST_F(CliTest, RecordsWithoutRangeTakeTheSavedOne) {
  SaveLastRange("GS");
  ProcessResult run = Cli({"records", statement_, "--today", "14.03.2012"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Lines lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), ExampleBatchLines(0).size());
  EXPECT_EQ(lines[0].substr(0, 28), "05.03.2012;14.03.2012;\"GS\";0");
  EXPECT_EQ(SplitLines(run.err)[0], "Belegkreis 'GS' (der zuletzt im Fenster gewählte).");

  // The range box's lone blank, saved, is no range.
  SaveLastRange("\" \"");
  ProcessResult blank = Cli({"records", statement_});
  EXPECT_EQ(blank.exitCode, 2);
  EXPECT_EQ(blank.out, "");
  EXPECT_NE(blank.err.find("Kein Belegkreis"), std::string::npos) << blank.err;
}

TEST_F(CliTest, NeedsNeitherWidgetsNorADisplay) {
  ProcessResult ldd = RunProcess({"/usr/bin/ldd", BRISOLUX_CLI_EXE});
  ASSERT_EQ(ldd.exitCode, 0) << ldd.err;
  EXPECT_NE(ldd.out.find("libQt6DBus"), std::string::npos) << ldd.out;
  EXPECT_EQ(ldd.out.find("libQt6Widgets"), std::string::npos) << ldd.out;
  EXPECT_EQ(ldd.out.find("libQt6Gui"), std::string::npos) << ldd.out;
}

// Attached to `quorva serve` on demo books (booking year 2012, range RE from 170).
class CliHostTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ProcessResult init =
        RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
  }
  std::vector<std::string> Environment() const override {
    std::vector<std::string> env = CliTest::Environment();
    env[0] = bus_.AddressEnv();
    return env;
  }
  Lines Show(const std::string& what) const {
    ProcessResult shown = RunProcess({QuorvaExecutable(), "show", what, books_});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return SplitLines(shown.out);
  }
  std::string NextNumber() const {
    for (const std::string& line : Show("ranges")) {
      if (line.rfind("RE\t", 0) == 0) return line.substr(3);
    }
    return {};
  }

  std::string books_ = (folder_ / "books.db").string();
  PrivateBus bus_;
};

TEST_F(CliHostTest, CheckShowsTheBalancesBeforeAndAfter) {
  ProcessResult run = Cli({"check", statement_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The demo books open 1210 with 1.234,56; the three rows add -873,56.
  EXPECT_NE(run.out.find("\nSaldo Paypal-Konto vor Kontoauszugsimport: 1.234,56\n"
                         "Saldo Paypal-Konto nach Kontoauszugsimport: 361,00\n"),
            std::string::npos)
      << run.out;
  ProcessResult json = Cli({"check", statement_, "--format", "json"});
  EXPECT_NE(json.out.find("\"attached\": true,\n \"balanceBefore\": \"1.234,56\",\n"
                          " \"balanceAfter\": \"361,00\","),
            std::string::npos)
      << json.out;
}

// With PayPal's running balance in the statement, check says where PayPal stands, where the
// books part from it, which rows explain that, and the month ends on both sides. A pending hold
// lowers PayPal's balance but is not booked: the books end 20,00 above PayPal.
TEST_F(CliHostTest, CheckComparesTheBooksWithPaypalsOwnBalance) {
  const std::string statement = WriteStatement(
      "guthaben.csv",
      "\xEF\xBB\xBF"
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
      "05.03.2012,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",T1,\"1.334,56\"\n"
      "06.03.2012,PayPal,Einbehaltung,Ausstehend,\"-20,00\",\"0,00\",T2,\"1.314,56\"\n"
      "02.04.2012,Max Muster,Website-Zahlung erhalten,Abgeschlossen,\"40,00\",\"-1,06\",T3,"
      "\"1.353,50\"\n");
  const std::string hold = "bewegt das Paypal-Guthaben um -20,00, wird aber nicht gebucht.";
  ProcessResult run = Cli({"check", statement});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0].ends_with("  Grund  Paypal-Guthaben")) << lines[0];
  EXPECT_TRUE(lines[2].ends_with(hold)) << lines[2];
  EXPECT_EQ(lines[1].find("bewegt"), std::string::npos) << lines[1];
  EXPECT_NE(run.out.find("Saldo Paypal-Konto vor Kontoauszugsimport: 1.234,56\n"
                         "Saldo Paypal-Konto nach Kontoauszugsimport: 1.373,50\n"
                         "Guthaben laut Paypal vor dem Kontoauszug: 1.234,56\n"
                         "Guthaben laut Paypal nach dem Kontoauszug: 1.353,50\n"
                         "Nach dem Import weicht das Paypal-Konto um 20,00 vom Paypal-Guthaben ab. "
                         "1 Zeile erklärt 20,00 davon.\n"
                         "Abweichung zum Paypal-Guthaben: 1 Zeile erklärt 20,00\n"
                         "Monatsende 03.2012: laut Paypal 1.314,56, Buchhaltung 1.334,56\n"
                         "Monatsende 04.2012: laut Paypal 1.353,50, Buchhaltung 1.373,50\n"),
            std::string::npos)
      << run.out;

  // For scheduled jobs the difference can be an exit status of its own.
  EXPECT_EQ(Cli({"check", statement, "--strict-balance"}).exitCode, 5);

  ProcessResult csv = Cli({"check", statement, "--format", "csv"});
  EXPECT_NE(csv.out.find(",Grund,Paypal-Guthaben\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",,\"" + hold + "\"\n"), std::string::npos) << csv.out;

  ProcessResult json = Cli({"check", statement, "--format", "json"});
  EXPECT_NE(json.out.find("\"paypalGap\": \"" + hold + "\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"paypal\": {\"before\": \"1.234,56\", \"after\": \"1.353,50\", "
                          "\"beforeDiffers\": null, \"afterDiffers\": \"Nach dem Import weicht"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"gapRows\": 1, \"gapSum\": \"20,00\", \"monthEnds\": [{\"month\": "
                          "\"03.2012\", \"paypal\": \"1.314,56\", \"books\": \"1.334,56\"}"),
            std::string::npos)
      << json.out;
}

// A statement that continues where the books stand and books every move of PayPal's balance:
// nothing differs, so even the strict check passes; without a balance column nothing is said.
TEST_F(CliHostTest, StrictBalancePassesWhenTheBooksFollowPaypal) {
  const std::string header =
      "\xEF\xBB\xBF"
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode";
  const std::string rows[] = {
      "05.03.2012,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",T1",
      "02.04.2012,Max Muster,Website-Zahlung erhalten,Abgeschlossen,\"40,00\",\"-1,06\",T3"};
  const std::string balances[] = {",\"1.334,56\"", ",\"1.373,50\""};
  std::string withBalance = header + ",Guthaben\n", without = header + "\n";
  for (int i = 0; i < 2; ++i) {
    withBalance += rows[i] + balances[i] + "\n";
    without += rows[i] + "\n";
  }
  ProcessResult run = Cli({"check", WriteStatement("folgt.csv", withBalance), "--strict-balance"});
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("weicht"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Abweichung"), std::string::npos) << run.out;
  ProcessResult plain = Cli({"check", WriteStatement("ohne.csv", without), "--strict-balance"});
  EXPECT_EQ(plain.exitCode, 0) << plain.err << plain.out;
  EXPECT_EQ(plain.out.find("Paypal-Guthaben"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("laut Paypal"), std::string::npos) << plain.out;
}

// A hold and its release, both left out, leave the books where PayPal stands: check says
// nothing about them, and the strict check passes.
TEST_F(CliHostTest, CheckIsSilentAboutRowsThatCancelOut) {
  const std::string statement = WriteStatement(
      "einbehaltung.csv",
      "\xEF\xBB\xBF"
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
      "05.03.2012,PayPal,Einbehaltung,Abgeschlossen,\"-20,00\",\"0,00\",T1,\"1.214,56\"\n"
      "06.03.2012,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",T2,\"1.314,56\"\n"
      "07.03.2012,PayPal,Rückbuchung,Abgeschlossen,\"20,00\",\"0,00\",T3,\"1.334,56\"\n");
  ProcessResult run = Cli({"check", statement, "--strict-balance"});
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("Guthaben laut Paypal nach dem Kontoauszug: 1.334,56\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("erklär"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Abweichung"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("weicht"), std::string::npos) << run.out;
}

TEST_F(CliHostTest, RecordsAreTheWindowsLinesAndLeaveTheBooksAlone) {
  ProcessResult run = Cli({"records", statement_, "--range", "re", "--today", "14.03.2012"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SplitLines(run.out), ExampleBatchLines(170));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Show("batch").empty());
  EXPECT_EQ(NextNumber(), "170");
}

TEST_F(CliHostTest, PostHandsTheBatchOverOnceAndAdvancesTheRange) {
  ProcessResult run = Cli({"post", statement_, "--range", "RE", "--today", "14.03.2012"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, std::string(kPosted) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Show("batch"), ExampleBatchLines(170));
  EXPECT_EQ(NextNumber(), "173");

  // The host now knows the three rows: the same statement again posts nothing and says so in
  // one line, with a status of its own; so does a dry run.
  for (const char* command : {"post", "records"}) {
    SCOPED_TRACE(command);
    ProcessResult again = Cli({command, statement_, "--range", "RE", "--today", "14.03.2012"});
    EXPECT_EQ(again.exitCode, 4) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err,
              std::string(std::string(command) == "post" ? kNothingPosted : "Nichts zu buchen: ") +
                  "Keine aktive Zeile ist zu buchen; 3 Zeilen sind bereits gebucht "
                  "(brisolux-cli check KONTOAUSZUG nennt Belegkreis und "
                  "Belegnummer).\n");
  }
  EXPECT_EQ(Show("batch"), ExampleBatchLines(170));
  EXPECT_EQ(NextNumber(), "173");
}

// A statement of which some rows are booked already: the others are posted, and the rows left
// out are said once, in the terminal's words (the window points at its tool tips).
TEST_F(CliHostTest, PostOfPartlyBookedStatementSaysEachThingOnce) {
  ASSERT_EQ(Cli({"post", statement_, "--range", "RE", "--today", "14.03.2012"}).exitCode, 0);
  const std::string path =
      WriteStatement("more.csv", kExampleStatement +
                                     "08.03.2012,Bank,Einzahlungen,Abgeschlossen,\"5,00\",,T9\r\n");
  ProcessResult run = Cli({"post", path, "--range", "RE", "--today", "14.03.2012"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "3 Zeilen des Kontoauszugs sind bereits gebucht (das Buchhaltungsprogramm kennt den "
            "Transaktionscode) und wurden übergangen; brisolux-cli check KONTOAUSZUG nennt "
            "Belegkreis und Belegnummer.\n" +
                std::string(kPosted) + "\n");
  EXPECT_EQ(NextNumber(), "174");
}

// Without --range, post takes the range the window saved at its last close, as the window
// selects it at start; without one, or with one the host does not know, it posts nothing.
TEST_F(CliHostTest, PostWithoutRangeTakesTheSavedOneOrRefuses) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;  // none: no value saved
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"none saved", std::nullopt, 2,
       "brisolux-cli: Kein Belegkreis: Bitte mit --range NAME angeben (im Fenster wurde noch "
       "keiner gewählt und gespeichert).\n"},
      {"the blank saved", "\" \"", 2,
       "brisolux-cli: Kein Belegkreis: Bitte mit --range NAME angeben (im Fenster wurde noch "
       "keiner gewählt und gespeichert).\n"},
      {"unknown to the host", "XY", 2,
       "brisolux-cli: Den zuletzt im Fenster gewählten Belegkreis 'XY' gibt es im "
       "Buchhaltungsprogramm nicht. Bitte mit --range NAME einen angeben.\n"},
      {"saved", "re", 0,
       "Belegkreis 'RE' (der zuletzt im Fenster gewählte).\n" + std::string(kPosted) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.saved) SaveLastRange(*c.saved);
    for (const char* command : {"records", "post"}) {
      ProcessResult run = Cli({command, statement_, "--today", "14.03.2012"});
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      if (std::string(command) == "post") {
        EXPECT_EQ(run.err, c.err);
      }
      if (c.exitCode != 0) {
        EXPECT_EQ(run.out, "");
      }
    }
  }
  EXPECT_EQ(Show("batch"), ExampleBatchLines(170));
  EXPECT_EQ(NextNumber(), "173");
}

// A host that no longer answers (stopped): each call waits its bound, then the run ends with
// status 3 and says so; nothing is posted.
TEST_F(CliHostTest, StoppedHostEndsTheRunWithStatusThree) {
  ASSERT_EQ(kill(bus_.HostPid(), SIGSTOP), 0);
  for (const char* command : {"check", "records", "post"}) {
    SCOPED_TRACE(command);
    ProcessResult run = Cli({command, statement_, "--timeout", "1"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err,
              "Fehler: Das Buchhaltungsprogramm antwortet nicht mehr: Es wurde beendet, die "
              "Verbindung zu ihm ist abgebrochen, oder es hat nicht innerhalb der Wartezeit "
              "geantwortet (--timeout).\n");
  }
  ASSERT_EQ(kill(bus_.HostPid(), SIGCONT), 0);
  EXPECT_TRUE(Show("batch").empty());
}

// With a host, check names the rows the host has booked already, with range and number.
TEST_F(CliHostTest, CheckShowsRowsAlreadyPosted) {
  ASSERT_EQ(Cli({"post", statement_, "--range", "RE", "--today", "14.03.2012"}).exitCode, 0);
  std::string more =
      kExampleStatement + "08.03.2012,Bank,Einzahlungen,Abgeschlossen,\"5,00\",,T9\r\n";
  const std::string path = WriteStatement("more.csv", more);

  ProcessResult run = Cli({"check", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Bereits gebucht: Belegkreis RE, Belegnummer 171 (Transaktionscode T2)"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Zeilen: 4, aktiv: 1, fehlerhaft: 0, bereits gebucht: 3\n"),
            std::string::npos)
      << run.out;
  ProcessResult json = Cli({"check", path, "--format", "json"});
  EXPECT_NE(json.out.find("\"posted\": {\"code\": \"T3\", \"range\": \"RE\", \"number\": 172}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"postedRows\": 3,"), std::string::npos) << json.out;
}

TEST_F(CliHostTest, RefusedPostLeavesTheBooksUnchanged) {
  struct Case {
    const char* name;
    std::string statement;
    std::vector<std::string> options;
    int exitCode;
    std::string err;
  };
  std::string lastYear = kExampleStatement;
  lastYear.replace(lastYear.find("06.03.2012"), 10, "06.03.2011");
  std::string badDay = kExampleStatement;
  badDay.replace(badDay.find("07.03.2012"), 10, "30.02.2012");
  const Case cases[] = {
      {"unknown range",
       kExampleStatement,
       {"--range", "XY"},
       2,
       "brisolux-cli: Den Belegkreis 'XY' gibt es im Buchhaltungsprogramm nicht.\n"},
      {"year",
       lastYear,
       {"--range", "RE"},
       1,
       "Buchungsjahr im Buchhaltungsprogramm '2012' stimmt nicht mit dem Jahr der Buchung "
       "'2011' in der 2. Zeile  überein!\n"},
      // The host would refuse the day; the row check refuses the row first.
      {"a day that does not exist", badDay, {"--range", "RE"}, 1, "Die 3. Zeile ist ungültig."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"post", WriteStatement("refused.csv", c.statement)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult run = Cli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_TRUE(Show("batch").empty());
    EXPECT_EQ(NextNumber(), "170");
  }
}

}  // namespace

namespace {

// The first-start settings read a monthly statement as they are. A fee column of the user's own
// that it lacks brings the layout question, answered with No, or with Yes under --yes, and only
// then are the settings written.
TEST_F(CliTest, LayoutQuestionIsAnsweredNoUnlessYesIsGiven) {
  const std::string monthly = WriteStatement(
      "monatsauszug.csv",
      ReadBytes(std::filesystem::path(BRISOLUX_TEST_DATA) / "paypal-monatsauszug-2025-01.csv"));
  const auto settingsFile = settings_ / "settings.ini";
  ProcessResult plain = Cli({"check", monthly});
  EXPECT_EQ(plain.err.find("Dem Kontoauszug fehlt"), std::string::npos) << plain.err;
  EXPECT_NE(plain.out.find("Umbuchung (ein)"), std::string::npos) << plain.out;

  ASSERT_TRUE(
      WriteIniString(settingsFile, settings::kUserSection, settings::kFeeColumn, "Gebühren"));
  const std::string before = ReadBytes(settingsFile);
  ProcessResult no = Cli({"check", monthly});
  EXPECT_NE(no.err.find("Dem Kontoauszug fehlt die Spalte 'Gebühren'"), std::string::npos)
      << no.err;
  EXPECT_NE(no.err.find("Nein"), std::string::npos) << no.err;
  // Without the fee column the statement is refused as before.
  EXPECT_NE(no.err.find("die Spalte 'Gebühren' fehlt in der ersten Zeile"), std::string::npos)
      << no.err;
  EXPECT_EQ(no.exitCode, 2);
  EXPECT_EQ(ReadBytes(settingsFile), before);
  EXPECT_FALSE(std::filesystem::exists(settings_ / "settings.ini.bak"));

  ProcessResult yes = Cli({"check", monthly, "--yes"});
  EXPECT_NE(yes.err.find("Ja"), std::string::npos) << yes.err;
  EXPECT_EQ(yes.err.find("nennt die Spalte"), std::string::npos) << yes.err;
  EXPECT_NE(ReadBytes(settingsFile), before);
  EXPECT_TRUE(std::filesystem::exists(settings_ / "settings.ini.bak"));
  // The table was checked with the new settings: a transfer in on the first row.
  EXPECT_NE(yes.out.find("Umbuchung (ein)"), std::string::npos) << yes.out;

  // Taken once, the next run has nothing to ask.
  ProcessResult again = Cli({"check", monthly});
  EXPECT_EQ(again.err.find("Dem Kontoauszug fehlt"), std::string::npos) << again.err;
  EXPECT_EQ(again.exitCode, yes.exitCode);
}

// Runs of both of today's layouts at once, each taking its preset with --yes over a fee column of
// the user's own: whichever writes first, the backup holds the user's value, never a preset's.
TEST_F(CliTest, ConcurrentPresetsKeepTheUsersValuesInTheBackup) {
  const auto settingsFile = settings_ / "settings.ini";
  ASSERT_TRUE(
      WriteIniString(settingsFile, settings::kUserSection, settings::kFeeColumn, "Gebühren"));
  std::vector<std::string> statements;
  for (const char* file : {"paypal-aktivitaeten-2025-01.csv", "paypal-monatsauszug-2025-01.csv"}) {
    statements.push_back(
        WriteStatement(file, ReadBytes(std::filesystem::path(BRISOLUX_TEST_DATA) / file)));
  }
  constexpr std::size_t kRuns = 12;
  std::vector<pid_t> runs;
  for (std::size_t i = 0; i < kRuns; ++i) {
    runs.push_back(SpawnProcess(
        {BRISOLUX_CLI_EXE, "check", statements[i % 2], "--yes", "--settings", settings_.string()},
        Environment(), -1, "/dev/null"));
  }
  for (pid_t pid : runs) {
    int exitCode = -1;
    while (!HasExited(pid, exitCode)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(exitCode, -1);
  }
  const IniFile backup = IniFile::Load(settings_ / "settings.ini.bak");
  EXPECT_EQ(backup.Get(settings::kUserSection, settings::kFeeColumn), "Gebühren");
  EXPECT_NE(SettingsFile(settingsFile).ReadUserSettings().feeColumn, "Gebühren");
}

// What the record lines do to each account, in cents, debit positive: a one-line record debits
// and credits its two accounts; a split record debits its head line's account with the net and
// credits each split line's account with its amount.
std::map<std::string, std::int64_t> AccountMovements(const std::string& records) {
  std::map<std::string, std::int64_t> moved;
  std::istringstream lines(records);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    EXPECT_EQ(fields.size(), 12u) << line;
    if (fields.size() != 12) continue;
    const std::int64_t cents = std::llround(AmountToDouble(fields[5]) * 100.0);
    if (fields[0].empty()) {  // a split line
      moved[fields[7]] -= cents;
      continue;
    }
    moved[fields[6]] += cents;
    if (fields[7] != "0") moved[fields[7]] -= cents;
  }
  return moved;
}

// Both of today's layouts with their presets (taken with --yes), as a bookkeeper checks an
// import: the records move PayPal's account by exactly what PayPal's balance moved (0,00 to
// 396,85), the fee account by the fees net of the one refunded with a sale, and every record
// balances.
TEST_F(CliTest, RecordsOfTodaysLayoutsMovePaypalsAccountAsPaypalsBalanceMoved) {
  for (const char* file : {"paypal-aktivitaeten-2025-01.csv", "paypal-monatsauszug-2025-01.csv"}) {
    SCOPED_TRACE(file);
    SettingsFile(settings_ / "settings.ini").WriteDefaultSettings();  // each file asks anew
    const std::string statement =
        WriteStatement(file, ReadBytes(std::filesystem::path(BRISOLUX_TEST_DATA) / file));
    ProcessResult run =
        Cli({"records", statement, "--range", "RE", "--today", "31.01.2025", "--yes"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::int64_t> moved = AccountMovements(run.out);
    EXPECT_EQ(moved.at("1210"), 39'685);
    EXPECT_EQ(moved.at("4970"), 2'460);
    std::int64_t sum = 0;
    for (const auto& [account, cents] : moved) sum += cents;
    EXPECT_EQ(sum, 0);
    std::filesystem::remove(settings_ / "settings.ini");
    std::filesystem::remove(settings_ / "settings.ini.bak");
  }
}

}  // namespace

// A monthly statement with a sale in US dollars and its conversion, its preset taken with --yes:
// check names the rows of the event, records give the one record in euros with its fee.
namespace {

// UTF-8 with the byte-order mark, as PayPal writes it.
const std::string kDollarSaleStatement =
    "\xEF\xBB\xBF"
    "Datum,Uhrzeit,Zeitzone,Beschreibung,Währung,Brutto,Entgelt,Netto,Guthaben,Transaktionscode,"
    "Absender E-Mail-Adresse,Name,Zugehöriger Transaktionscode\n"
    "01.02.2025,08:00:00,Europe/Berlin,Bankgutschrift auf PayPal-Konto,EUR,\"100,00\",\"0,00\","
    "\"100,00\",\"100,00\",7FX01,,,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Website-Zahlung,USD,\"100,00\",\"-3,20\",\"96,80\","
    "\"96,80\",7FX02,jane@example.com,Jane Doe,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,USD,\"-96,80\",\"0,00\","
    "\"-96,80\",\"0,00\",7FX03,,,7FX02\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"92,11\",\"0,00\","
    "\"92,11\",\"192,11\",7FX04,,,7FX02\n";

}  // namespace

TEST_F(CliTest, ADollarSaleIsCheckedAndRecordedInEuros) {
  const std::string path = WriteStatement("dollars.csv", kDollarSaleStatement);
  ProcessResult check = Cli({"check", path, "--format", "csv", "--yes"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  const Lines expectedCheck = {
      "Zeile,Ok?,Fallart,Sollkonto,Habenkonto,Gebührenkto,Datum,Brutto,Gebühren,Buchungstext,"
      "Grund,Paypal-Guthaben",
      "1,>,Umbuchung (ein),1210,1360,,01.02.2025,\"100,00\",,Bankgutschrift auf PayPal-Konto  "
      "7FX01 ,,",
      "2,>02,Verkauf,1210,8400,4970,03.02.2025,\"95,15\",\"-3,04\",Website-Zahlung Jane Doe 7FX02 ,"
      "\"Zahlung in USD: Brutto 100,00 USD, Gebühr -3,20 USD, Kurs 0,9515 EUR je USD. Gebucht "
      "werden die Euro-Beträge der Umrechnung von PayPal (3. und 4. Zeile).\",",
      "3,,ignorieren,,,,03.02.2025,\"-96,80\",,Allgemeine Währungsumrechnung  7FX03 ,"
      "Währungsumrechnung zur Zahlung der 2. Zeile (Transaktionscode 7FX02): wird mit dieser "
      "Zahlung in Euro gebucht.,",
      "4,,ignorieren,,,,03.02.2025,\"92,11\",,Allgemeine Währungsumrechnung  7FX04 ,"
      "Währungsumrechnung zur Zahlung der 2. Zeile (Transaktionscode 7FX02): wird mit dieser "
      "Zahlung in Euro gebucht.,",
  };
  EXPECT_EQ(SplitLines(check.out), expectedCheck);

  ProcessResult records = Cli({"records", path, "--range", "RE", "--today", "28.02.2025"});
  ASSERT_EQ(records.exitCode, 0) << records.err;
  const Lines expectedRecords = {
      "01.02.2025;28.02.2025;\"RE\";0;\"Bankgutschrift auf PayPal-Konto  7FX01 \";100,00;1210;1360;"
      "0;\"\";\"\";\"EUR\"",
      "03.02.2025;28.02.2025;\"RE\";1;\"Website-Zahlung Jane Doe 7FX02 \";92,11;1210;0;0;\"\";\"\";"
      "\"EUR\"",
      ";;\"\";;\"Erlöse\";95,15;;8400;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-3,04;;4970;0;\"\";\"\";\"EUR\"",
  };
  EXPECT_EQ(SplitLines(records.out), expectedRecords);
}
