// brisolux-cli run as a process, as a user or a scheduled job runs it: without a display, with
// the settings folder of the test, unattached (a bus address that leads nowhere) or attached to
// a real `quorva serve` on demo books over a private bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"
#include "text/Fields.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";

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
    std::filesystem::create_directories(settings_);
    ASSERT_TRUE(WriteBytes(statement_, kExampleStatement));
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
      {"empty file", {"records", empty}, 2, "Die Datei '" + empty + "' ist leer."},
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
      {"post without range", {"post", statement_}, 2, "post braucht den Belegkreis"},
      {"post without host",
       {"post", statement_, "--range", "RE"},
       3,
       "Keine Verbindung zum Buchhaltungsprogramm. Buchungen können nicht eingestellt werden."},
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

  ProcessResult noFolder = RunProcess(
      {BRISOLUX_CLI_EXE, "check", statement_, "--settings", (folder_ / "nowhere").string()},
      Environment());
  EXPECT_EQ(noFolder.exitCode, 2);
  EXPECT_NE(noFolder.err.find("Den Einstellungsordner"), std::string::npos) << noFolder.err;
}

TEST_F(CliTest, HelpOfEachCommand) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "Aufruf: brisolux-cli BEFEHL KONTOAUSZUG [OPTIONEN]"},
      {{"check", "--help"},
       "Aufruf: brisolux-cli check KONTOAUSZUG [--format text|csv|json] [OPTIONEN]"},
      {{"records", statement_, "--help"},
       "Aufruf: brisolux-cli records KONTOAUSZUG [--range NAME] [--today TT.MM.JJJJ] [OPTIONEN]"},
      {{"post", "--help"},
       "Aufruf: brisolux-cli post KONTOAUSZUG --range NAME [--today TT.MM.JJJJ] [OPTIONEN]"},
  };
  for (const auto& [args, firstLine] : cases) {
    ProcessResult run = Cli(args, false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), firstLine);
  }
}

TEST_F(CliTest, AccountFieldsComeFromTheSavedExitValues) {
  // The window writes the defaults first and saves the fields at exit; the next start, and the
  // command line, show the saved ones.
  ASSERT_EQ(Cli({"check", statement_}).exitCode, 0);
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

TEST_F(CliTest, QuestionsAreAnsweredNoUnlessYesIsGiven) {
  const auto rulesFile = settings_ / "rules.ini";
  const std::string broken = "[" + std::string(rules::kSection) + "]\n2=kauf|3400|\n";
  ASSERT_TRUE(WriteBytes(rulesFile, broken));
  const std::string question = "Die Ergänzungsregeldatei scheint defekt zu sein.";

  ProcessResult no = Cli({"check", statement_});
  EXPECT_NE(no.err.find(question), std::string::npos) << no.err;
  EXPECT_NE(no.err.find("-> Nein (--yes antwortet mit Ja)"), std::string::npos) << no.err;
  EXPECT_EQ(ReadBytes(rulesFile), broken);
  EXPECT_EQ(no.exitCode, 1);  // without rules the purchase lacks its account

  ProcessResult yes = Cli({"check", statement_, "--yes"});
  EXPECT_NE(yes.err.find("-> Ja"), std::string::npos) << yes.err;
  EXPECT_EQ(yes.exitCode, 0) << yes.err;
  EXPECT_TRUE(RulesFile(rulesFile).HasRuleOne());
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

  // The host now knows the three rows: a dry run over the same statement leaves them out and
  // says so, so the next post would book nothing twice.
  ProcessResult next = Cli({"records", statement_, "--range", "RE", "--today", "14.03.2012"});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.out, "");
  EXPECT_NE(next.err.find("3 Zeilen des Kontoauszugs wurden bereits gebucht"), std::string::npos)
      << next.err;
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
      {"host refuses a day", badDay, {"--range", "RE"}, 1, "Buchungseinstellung gescheitert."},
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
