#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "config/Rules.h"
#include "kit/ScriptedScreen.h"

namespace fs = std::filesystem;

namespace {

const std::string kSection =
    "[Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )]\n";
const std::string kRepairQuestion =
    "Die Ergänzungsregeldatei scheint defekt zu sein.\n\nSoll die Datei repariert werden?";

class RulesTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  fs::path path_ = folder_ / "rules.ini";
  RulesFile rules_{path_};
  ScriptedScreen screen_;
};

TEST_F(RulesTest, FirstStartCreatesTheDefaultRulesWithoutAsking) {
  rules_.CheckRulesFile(screen_);
  EXPECT_EQ(ReadBytes(path_), kSection + "1=kauf|3400|\n2=verkauf|8400|\n");
  EXPECT_TRUE(screen_.messages.empty());
  EXPECT_EQ(rules_.LoadRules(), (std::vector<std::string>{"01|kauf|3400|", "02|verkauf|8400|"}));
}

TEST_F(RulesTest, IntactFileIsLeftAlone) {
  const std::string text = kSection + "1=kauf|4400|Büro\n";
  WriteBytes(path_, text);
  rules_.CheckRulesFile(screen_);
  EXPECT_EQ(ReadBytes(path_), text);
  EXPECT_TRUE(screen_.messages.empty());
}

struct RepairCase {
  const char* name;
  std::string before;
  MsgAnswer answer;
  std::string after;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

class RulesRepairTest : public RulesTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RulesRepairTest, AsksAndRepairsOnlyOnYes) {
  WriteBytes(path_, GetParam().before);
  screen_.answers = {GetParam().answer};
  rules_.CheckRulesFile(screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text, kRepairQuestion);
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(ReadBytes(path_), GetParam().after);
}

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
        // An empty file and a file with another section only: the section is added.
        RepairCase{"EmptyFileYes", "", MsgAnswer::Yes,
                   kSection + "1=kauf|3400|\n2=verkauf|8400|\n"},
        RepairCase{
            "OtherSectionYes", "; eigene Notiz\n[Andere]\n1=x\n", MsgAnswer::Yes,
            "; eigene Notiz\n[Andere]\n1=x\n" + kSection + "1=kauf|3400|\n2=verkauf|8400|\n"}));

TEST_F(RulesTest, AfterNoAFileWithoutRule1LoadsNoRules) {
  WriteBytes(path_, kSection + "2=kauf|1|\n");
  screen_.answers = {MsgAnswer::No};
  rules_.CheckRulesFile(screen_);
  EXPECT_TRUE(rules_.LoadRules().empty());
}

TEST_F(RulesTest, WriteDefaultRulesReplacesOnlyRules1And2) {
  WriteBytes(path_, kSection + "1=x\n2=y\n3=kauf|1|z\n");
  rules_.WriteDefaultRules();
  EXPECT_EQ(ReadBytes(path_), kSection + "1=kauf|3400|\n2=verkauf|8400|\n3=kauf|1|z\n");
}

TEST_F(RulesTest, HundredRulesInTextOrder) {
  std::string text = kSection;
  for (int number = 100; number >= 1; --number) {
    text += std::to_string(number) + "=kauf|" + std::to_string(number) + "|\n";
  }
  WriteBytes(path_, text);
  std::vector<std::string> entries = rules_.LoadRules();
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries[0], "01|kauf|1|");
  EXPECT_EQ(entries[8], "09|kauf|9|");
  EXPECT_EQ(entries[9], "100|kauf|100|");  // after rule 9, before rule 10
  EXPECT_EQ(entries[10], "10|kauf|10|");
  EXPECT_EQ(entries[99], "99|kauf|99|");
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
}

struct LoadCase {
  const char* name;
  std::string body;
  std::vector<std::string> entries;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadRulesTest : public RulesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRulesTest, ReadsFromRule1ToTheFirstGap) {
  WriteBytes(path_, kSection + GetParam().body);
  EXPECT_EQ(rules_.LoadRules(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRulesTest,
    ::testing::Values(
        LoadCase{
            "GapEndsTheList", "1=kauf|1|\n2=kauf|2|\n4=kauf|4|\n", {"01|kauf|1|", "02|kauf|2|"}},
        LoadCase{"EmptyValueEndsTheList",
                 "1=kauf|1|\n2=kauf|2|\n3=\n4=kauf|4|\n",
                 {"01|kauf|1|", "02|kauf|2|"}},
        LoadCase{"BlankValueEndsTheList", "1=kauf|1|\n2=   \n3=kauf|3|\n", {"01|kauf|1|"}},
        LoadCase{"LeadingZeroIsAnotherKey", "01=kauf|1|\n2=kauf|2|\n", {}},
        LoadCase{"OrderInTheFileDoesNotMatter",
                 "2=verkauf|8400|\n1=kauf|3400|\n",
                 {"01|kauf|3400|", "02|verkauf|8400|"}},
        LoadCase{"FirstOfTwoEqualKeys", "1=kauf|1|\n1=kauf|2|\n", {"01|kauf|1|"}},
        LoadCase{"LinesTrimmedAndUnquoted", "1 =  'kauf|1|Bü ro'  \n", {"01|kauf|1|Bü ro"}},
        LoadCase{"LinesTakenAsTheyAre", "1=KAUF|abc\n2=###\n", {"01|KAUF|abc", "02|###"}}));

TEST_F(RulesTest, MissingFileLoadsNoRules) {
  EXPECT_TRUE(rules_.LoadRules().empty());
  EXPECT_EQ(rules_.ReadRuleLine(1), "");
}

TEST_F(RulesTest, RuleLinesAreCutTo999Characters) {
  std::string line = "kauf|3400|" + std::string(1200, 'a');
  std::string umlauts;
  for (int i = 0; i < 1200; ++i) umlauts += "ü";
  WriteBytes(path_, kSection + "1=" + line + "\n2=verkauf|8400|" + umlauts + "\n");
  EXPECT_EQ(rules_.ReadRuleLine(1), line.substr(0, 999));
  std::vector<std::string> entries = rules_.LoadRules();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "01|" + line.substr(0, 999));
  // 999 characters, not bytes: "verkauf|8400|" and 986 umlauts.
  EXPECT_EQ(entries[1], "02|verkauf|8400|" + umlauts.substr(0, 2 * (999 - 13)));
}

TEST_F(RulesTest, ReadRuleLineByExactNumber) {
  WriteBytes(path_, kSection + "01=null-eins\n7=sieben\n");
  EXPECT_EQ(rules_.ReadRuleLine(7), "sieben");
  EXPECT_EQ(rules_.ReadRuleLine(1), "");
  EXPECT_EQ(rules_.ReadRuleLine(8), "");
}

TEST_F(RulesTest, EditOpensTheFileAndReportsFailure) {
  rules_.OnEditRules(screen_);
  EXPECT_EQ(screen_.openedPaths, std::vector<std::string>{path_.string()});
  EXPECT_TRUE(screen_.messages.empty());

  screen_.openSucceeds = false;
  rules_.OnEditRules(screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].text, "Fehler beim Öffnen der Datei 'rules.ini'.");
  EXPECT_EQ(screen_.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen_.messages[0].icon, MsgIcon::Exclamation);
}

TEST_F(RulesTest, HintShowsTheHelpTextWordForWord) {
  RulesFile::OnRulesHint(screen_);
  ASSERT_EQ(screen_.messages.size(), 1u);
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
