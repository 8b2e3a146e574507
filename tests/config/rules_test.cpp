/*
 * Runs RulesFile against small files that each test writes into its own temporary folder, then
 * compares the loaded entries, a single rule line or the raw bytes. LoadRules reads from rule 1 up
 * to the first missing or blank rule and returns "number|text" entries sorted as text, whereas
 * ReadRuleLine fetches one number and takes no notice of gaps. Both read the file at the time of
 * the call, so a test writes its bytes first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/Rules.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The section name itself contains '=' and '|', so the reader has to take the whole bracketed line
// as a header and not as a key with a value.
const std::string kSection =
    "[Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )]\n";

class RulesTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of declaration: the path needs the folder, and the rules
  // file needs the path.
  TempFolder folder_;
  fs::path path_ = folder_ / "rules.ini";
  RulesFile rules_{path_};
};

TEST_F(RulesTest, WriteDefaultRulesReplacesOnlyRules1And2) {
  WriteBytes(path_, kSection + "1=x\n2=y\n3=kauf|1|z\n");
  rules_.WriteDefaultRules();
  EXPECT_EQ(ReadBytes(path_), kSection + "1=kauf|3400|\n2=verkauf|8400|\n3=kauf|1|z\n");
}

TEST_F(RulesTest, HundredRulesInTextOrder) {
  std::string text = kSection;
  // The rules are written in descending order, so the ascending result cannot come from their
  // order in the file.
  for (int number = 100; number >= 1; --number) {
    text += std::to_string(number) + "=kauf|" + std::to_string(number) + "|\n";
  }
  WriteBytes(path_, text);
  std::vector<std::string> entries = rules_.LoadRules();
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries[0], "01|kauf|1|");
  EXPECT_EQ(entries[8], "09|kauf|9|");
  // Numbers are padded to two digits only. "100|" and "10|" agree in their first two characters,
  // then '0' sorts before '|'.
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

// A rule that is missing, empty or blank ends the list: with "3=" in the file, rule 4 is not read.
// The key must match exactly, so "01=" does not count as rule 1, and without rule 1 even a valid
// rule 2 is not loaded.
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
        LoadCase{"LinesTakenAsTheyAre", "1=KAUF|abc\n2=###\n", {"01|KAUF|abc", "02|###"}},
        // Left by editors: the text of a rule would be a carriage return, a vertical tab or the
        // DOS end-of-file mark, and the rule would never apply.
        LoadCase{"WindowsLineEndsAndNoLineFeedAtTheEnd",
                 "1=kauf|3400|\r\n2=verkauf|8400|\r",
                 {"01|kauf|3400|", "02|verkauf|8400|"}},
        LoadCase{"VerticalTabAndCtrlZ",
                 "1=kauf|3400|Leuchtmittel\v\n2=verkauf|8400|\n\x1A",
                 {"01|kauf|3400|Leuchtmittel", "02|verkauf|8400|"}},
        LoadCase{"RetypedBy8BitEditor", "1=kauf|4930|B\xFCro\n", {"01|kauf|4930|Büro"}}));

TEST_F(RulesTest, MissingFileLoadsNoRules) {
  EXPECT_TRUE(rules_.LoadRules().empty());
  EXPECT_EQ(rules_.ReadRuleLine(1), "");
}

TEST_F(RulesTest, RuleLinesAreCutTo999Characters) {
  std::string line = "kauf|3400|" + std::string(1200, 'a');
  std::string umlauts;
  for (int i = 0; i < 1200; ++i) umlauts += "ü";
  WriteBytes(path_, kSection + "1=" + line + "\n2=verkauf|8400|" + umlauts + "\n");
  // The line has 10 + 1200 characters, so 989 of the letters survive the cut.
  EXPECT_EQ(rules_.ReadRuleLine(1), line.substr(0, 999));
  std::vector<std::string> entries = rules_.LoadRules();
  ASSERT_EQ(entries.size(), 2u);
  // The limit applies to the text of the rule alone; the prefix "01|" comes on top, which makes
  // 1002 characters.
  EXPECT_EQ(entries[0], "01|" + line.substr(0, 999));
  // 999 characters, not bytes: "verkauf|8400|" and 986 umlauts.
  EXPECT_EQ(entries[1], "02|verkauf|8400|" + umlauts.substr(0, 2 * (999 - 13)));
}

TEST_F(RulesTest, ReadRuleLineByExactNumber) {
  WriteBytes(path_, kSection + "01=null-eins\n7=sieben\n");
  // Rules 1 to 6 are missing here, which would leave LoadRules with an empty list, yet rule 7 can
  // still be read by its number.
  EXPECT_EQ(rules_.ReadRuleLine(7), "sieben");
  EXPECT_EQ(rules_.ReadRuleLine(1), "");
  EXPECT_EQ(rules_.ReadRuleLine(8), "");
}

}  // namespace
