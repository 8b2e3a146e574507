// The rules file's check at start-up and the two rules buttons.
#include "app/RulesCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/Rules.h"
#include "support/FileBytes.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The section's text is pinned by the rules file's own tests.
const std::string kSection = "[" + std::string(rules::kSection) + "]\n";
const std::string kRepairQuestion =
    "Die Ergänzungsregeldatei scheint defekt zu sein.\n\nSoll die Datei repariert werden?";

// The order of the members matters: path_ is built from folder_ and rules_ from path_, and members
// are initialised from top to bottom. The screen stands in for the user: a test puts in the
// answers beforehand and afterwards reads the messages and opened paths.
class RulesCommandsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  fs::path path_ = folder_ / "rules.ini";
  RulesFile rules_{path_};
  ScriptedScreen screen_;
};

TEST_F(RulesCommandsTest, FirstStartCreatesTheDefaultRulesWithoutAsking) {
  CheckRulesFile(rules_, screen_);
  // Read before LoadRules is called, so these bytes are what the check alone has written.
  EXPECT_EQ(ReadBytes(path_), kSection + "1=kauf|3400|\n2=verkauf|8400|\n");
  EXPECT_TRUE(screen_.messages.empty());
  EXPECT_EQ(rules_.LoadRules(), (std::vector<std::string>{"01|kauf|3400|", "02|verkauf|8400|"}));
}

TEST_F(RulesCommandsTest, IntactFileIsLeftAlone) {
  // Account 4400 and the text differ from the default rule 1, so a rewrite with the defaults would
  // show in the bytes.
  const std::string text = kSection + "1=kauf|4400|Büro\n";
  WriteBytes(path_, text);
  CheckRulesFile(rules_, screen_);
  EXPECT_EQ(ReadBytes(path_), text);
  EXPECT_TRUE(screen_.messages.empty());
}

// One damaged file and the user's answer to the question; before and after are whole file
// contents, compared byte for byte.
struct RepairCase {
  const char* name;
  std::string before;
  MsgAnswer answer;
  std::string after;
};

// Found by googletest through argument-dependent lookup, so that a failing case is shown by its
// name and not as a dump of the struct's bytes.
void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

class RulesRepairTest : public RulesCommandsTest,
                        public ::testing::WithParamInterface<RepairCase> {};

// The same question must appear whichever answer follows; the answer decides only what the file
// holds afterwards.
TEST_P(RulesRepairTest, AsksAndRepairsOnlyOnYes) {
  WriteBytes(path_, GetParam().before);
  // Set before the check runs, because the question is asked and answered within that call.
  screen_.answers = {GetParam().answer};
  CheckRulesFile(rules_, screen_);
  // An ASSERT, as the lines below index the first message and would read past the end of an empty
  // list.
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text, kRepairQuestion);
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(ReadBytes(path_), GetParam().after);
}

// Files without rule 1, with ### as its value (quoted or not), or with no content at all bring up
// the question. In NoRule1Yes, rule 2 is replaced where it stands, while the missing rule 1 goes
// to the end of the section, after rule 3: the order of lines need not follow the numbers. In the
// No cases, after repeats before.
INSTANTIATE_TEST_SUITE_P(
    Files, RulesRepairTest,
    ::testing::Values(
        // Yes writes rule 1, replaces rule 2, keeps rule 3.
        RepairCase{"NoRule1Yes", kSection + "2=kauf|1|\n3=verkauf|8300|Shop\n", MsgAnswer::Yes,
                   kSection + "2=verkauf|8400|\n3=verkauf|8300|Shop\n1=kauf|3400|\n"},
        RepairCase{"NoRule1No", kSection + "2=kauf|1|\n3=verkauf|8300|Shop\n", MsgAnswer::No,
                   kSection + "2=kauf|1|\n3=verkauf|8300|Shop\n"},
        RepairCase{"MarkerYes", kSection + "1=###\n", MsgAnswer::Yes,
                   kSection + "1=kauf|3400|\n2=verkauf|8400|\n"},
        RepairCase{"MarkerQuotedNo", kSection + "1=\"###\"\n", MsgAnswer::No,
                   kSection + "1=\"###\"\n"},
        // An empty file: the section is added.
        RepairCase{"EmptyFileYes", "", MsgAnswer::Yes,
                   kSection + "1=kauf|3400|\n2=verkauf|8400|\n"}));

// Text without the rules section is some other file: it is not offered for repair, and the user
// hears why it is left alone.
TEST_F(RulesCommandsTest, AnotherFileIsReportedAndLeftAlone) {
  // The key 1 is present, but under another section, so the section decides and not the key. An
  // empty file lacks the section too, yet that one is offered for repair.
  const std::string text = "; eigene Notiz\n[Andere]\n1=x\n";
  WriteBytes(path_, text);
  CheckRulesFile(rules_, screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text,
            "Die Datei 'rules.ini' kann nicht gelesen werden: Sie enthält keinen Abschnitt, den "
            "das Modul schreibt, und ist wohl eine andere Datei.\n\nSie wird nicht verändert; "
            "Ergänzungsregeln aus ihr gelten nicht.");
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ReadBytes(path_), text);
}

TEST_F(RulesCommandsTest, AfterNoAFileWithoutRule1LoadsNoRules) {
  WriteBytes(path_, kSection + "2=kauf|1|\n");
  screen_.answers = {MsgAnswer::No};
  CheckRulesFile(rules_, screen_);
  // Rule 2 is still in the file but does not load without a rule 1, in keeping with the hint text,
  // which allows no gaps in the numbering.
  EXPECT_TRUE(rules_.LoadRules().empty());
}

TEST_F(RulesCommandsTest, EditOpensTheFileAndReportsFailure) {
  OnEditRules(rules_, screen_);
  EXPECT_EQ(screen_.openedPaths, std::vector<std::string>{path_.string()});
  EXPECT_TRUE(screen_.messages.empty());

  // The second call uses the same screen; as the list was just found empty, the single message
  // counted below belongs to the failure.
  screen_.openSucceeds = false;
  OnEditRules(rules_, screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text, "Fehler beim Öffnen der Datei 'rules.ini'.");
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Exclamation);
}

TEST_F(RulesCommandsTest, HintShowsTheHelpTextWordForWord) {
  OnRulesHint(screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  // Compared as one whole string, spelling included, so a change to the program's wording has to
  // be made here as well. Adjacent literals join without a separator: the blanks at their ends are
  // part of the text.
  EXPECT_EQ(
      screen_.messages[0].text,
      "Die Regeln werden der Regelnummer nach abgearbeitet. Es dürfen keine Lücken vorkommen. Es "
      "werden die voreingestellten Steuersätze der Konten verwandt.\n\nEine Ergänzungsregel ist "
      "wie folgt aufgebaut:\n<Regelnummer>=<kauf oder verkauf>|<Kontonummer>|<Text, der im "
      "Buchunngstext vorkommen muss.>\n\n1. Beispiel:\n1=verkauf|8400|\n\nDieses Beispiel "
      "ersetzt die fehlenden Konten bei Verkäufen mit dem Konto 8400. Da kein Text angegeben "
      "wurde, trifft diese Regel für alle Käufe zu.\n\n\n2. Beispiel:\n2=kauf|3400|"
      "Leuchtmittel\n\nDieses Beispiel ersetzt die fehlenden Konten bei Käufen mit dem Konto "
      "3400, wenn im Buchungstext das Wort 'Leuchtmittel' vorkommt.");
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Exclamation);
}

}  // namespace
