// The indexed rules against a plain scan of the list in order, which is what the rules mean: the
// first rule of a fitting kind whose text occurs in the booking text, A-Z case aside.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "import/SupplementRules.h"

namespace {

// The reference, on entries "NN|kind|account|text" or "NN|kind|account" without quotes.
class ScannedRules {
 public:
  // Each entry is cut at every bar, so a rule's text must not contain one: a fifth part would make
  // the rule count as incomplete. An entry needs at least two bars and a number in front, because
  // parts 1 and 2 are read unchecked and std::stoi throws on text without digits.
  explicit ScannedRules(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
      std::vector<std::string> parts;
      std::size_t start = 0;
      // The condition both finds the next bar and tests for the end; what follows the last bar is
      // added after the loop. "02|kauf|B|" therefore gives four parts, the last one empty, while
      // "01|kauf|A" gives three.
      for (std::size_t bar; (bar = entry.find('|', start)) != std::string::npos; start = bar + 1) {
        parts.push_back(entry.substr(start, bar - start));
      }
      parts.push_back(entry.substr(start));
      // The line keeps the entry as written after its first bar, "kauf|A|bc" for "01|kauf|A|bc",
      // since it is compared with RuleLine; only kind and text are lowered for matching. The
      // values stand in the order of Rule's members.
      Rule rule{std::stoi(parts[0]),
                entry.substr(entry.find('|') + 1),
                Lower(parts[1]),
                parts[2],
                parts.size() == 4 ? Lower(parts[3]) : std::string(),
                parts.size() == 4};
      rules_.push_back(rule);
    }
  }

  // The caller names the kind to leave out, not the one wanted: purchases pass "verkauf" and sales
  // pass "kauf". A rule of another kind, such as "einkauf" or an empty one, thus serves both.
  std::string Apply(std::string_view passedOverKind, std::string_view bookingText) const {
    for (const Rule& rule : rules_) {
      if (rule.complete && rule.kind != Lower(passedOverKind) && Occurs(rule, bookingText)) {
        return rule.account;
      }
    }
    return "";
  }

  // Unlike Apply, this needs the rule's kind to equal the case kind, apart from A-Z case. The
  // result 0 means no rule, but a matching rule numbered "00" gives 0 as well.
  int Lookup(std::string_view caseKind, std::string_view bookingText) const {
    for (const Rule& rule : rules_) {
      if (rule.complete && rule.kind == Lower(caseKind) && Occurs(rule, bookingText)) {
        return rule.number;
      }
    }
    return 0;
  }

  // Goes by number alone, so with a repeated number the first entry answers even if a later one
  // matched. For "01|kauf|A|nie" and "01|kauf|B|", booking text "x" matches the second rule, yet
  // Line(1) is "kauf|A|nie".
  std::string Line(int number) const {
    for (const Rule& rule : rules_) {
      if (rule.number == number) return rule.line;
    }
    return "";
  }

 private:
  // An empty lowerText has two meanings, which complete tells apart: a rule whose text part is
  // empty applies to every booking text, a rule without a text part to none.
  struct Rule {
    int number;
    std::string line, kind, account, lowerText;
    bool complete;
  };

  // Only the bytes A to Z change. The bytes of a UTF-8 umlaut stay as they are, so its capital and
  // small forms remain different texts.
  static std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }

  // Searching for an empty string succeeds at position 0, even in an empty booking text. Rules
  // without a text part would match here too, so callers test complete first.
  static bool Occurs(const Rule& rule, std::string_view bookingText) {
    return Lower(bookingText).find(rule.lowerText) != std::string::npos;
  }

  std::vector<Rule> rules_;
};

// The spellings check that case is folded, and "kauf " that a trailing blank is not trimmed. The
// empty kind is a kind of its own, found by an entry such as "05||G|x".
const std::vector<std::string> kCaseKinds = {
    "Kauf", "kauf",   "Verkauf", "VERKAUF", "einkauf",
    "",     "sonder", "SONDER",  "kauf ",   "Umbuchung (ein)"};

// Every operation on one booking text, the index against the scan.
void ExpectSameAnswers(const std::vector<std::string>& entries, const std::string& bookingText) {
  SupplementRules indexed(entries);
  ScannedRules scanned(entries);
  SCOPED_TRACE("booking text \"" + bookingText + "\"");
  EXPECT_EQ(indexed.ApplyPurchaseRules(bookingText), scanned.Apply("verkauf", bookingText));
  EXPECT_EQ(indexed.ApplySalesRules(bookingText), scanned.Apply("kauf", bookingText));
  for (const std::string& kind : kCaseKinds) {
    // The number goes on to RuleLine even when it is 0, so the line for "no rule" is compared as
    // well.
    int number = indexed.LookupRule(kind, bookingText);
    EXPECT_EQ(number, scanned.Lookup(kind, bookingText)) << "case kind \"" << kind << "\"";
    EXPECT_EQ(indexed.RuleLine(number), scanned.Line(number));
  }
}

std::string Join(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

struct MatchCase {
  const char* name;
  std::vector<std::string> entries;
  std::vector<std::string> bookingTexts;
};

// Where a matcher that looks at the rules by their texts could part from the scan.
const std::vector<MatchCase> kMatchCases = {
    {"EarlierRuleWinsOverEarlierPlaceInText",
     {"01|kauf|A|lampe", "02|kauf|B|la"},
     {"la lampe", "lampe la", "la"}},
    {"TextEndingInsideALongerOne",
     {"01|kauf|A|bc", "02|kauf|B|abcd"},
     {"abcd", "abc", "xabcdx", "bcd", "ab"}},
    {"LongerTextFirst", {"01|kauf|A|abcd", "02|kauf|B|bc"}, {"abcd", "abc", "abcbc"}},
    {"FoundOnlyThroughAFailedLongerText",
     {"01|kauf|A|b", "02|kauf|B|abc", "03|kauf|C|aab"},
     {"ab", "aab", "aac", "abab"}},
    {"EmptyTextAfterTexts", {"01|kauf|A|zz", "02|kauf|B|", "03|kauf|C|q"}, {"q", "zz", ""}},
    {"SameTextSameKindFirstWins", {"01|kauf|A|x", "02|kauf|B|x"}, {"x", "xx"}},
    {"SameTextEachKind",
     {"01|verkauf|S|x", "02|kauf|P|x", "03|einkauf|E|x", "04|Einkauf|F|x", "05||G|x"},
     {"x", "y"}},
    {"OtherKindsOnOneChain",
     {"01|einkauf|E1|abc", "02|sonder|S1|bc", "03|einkauf|E2|c", "04|sonder|S2|abc",
      "05|einkauf|E3|"},
     {"abc", "xbc", "xc", "x", ""}},
    {"CaseOfKindAndText",
     {"01|VERKAUF|S|LAMPE", "02|Kauf|P|Lampe", "03|kauf|Q|"},
     {"lampe", "LAMPE", "LaMpE"}},
    {"OnlyAToZFolded", {"01|kauf|A|\xC3\x84l", "02|kauf|B|\xC3\xA4l"}, {"\xC3\xA4L", "\xC3\x84L"}},
    {"RulesWithoutTextNeverApply",
     {"01|kauf|A", "02|verkauf|B", "03|einkauf|C", "04|kauf|D|x"},
     {"kauf", "A", "x", ""}},
    {"NumbersTwiceOrZero", {"01|kauf|A|nie", "01|kauf|B|", "00|verkauf|C|"}, {"x", "nie"}},
    {"NoRules", {}, {"", "x"}},
};

// Each booking text gets newly built rules, so no answer here can depend on an earlier text;
// AnswersFollowTheTextAskedAbout covers that.
TEST(SupplementRulesMatchingTest, CasesAgreeWithTheScan) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& bookingText : c.bookingTexts) ExpectSameAnswers(c.entries, bookingText);
  }
}

// A few of the answers spelled out, so that the scan itself is held to the rules as documented.
TEST(SupplementRulesMatchingTest, FirstRuleInListOrderWins) {
  SupplementRules rules(
      {"01|kauf|A|bc", "02|kauf|B|abcd", "03|verkauf|S|abcd", "04|einkauf|E|c", "05|kauf|Z|"});
  // "abcd" starts earlier in the text than "bc", but rule 1 stands first in the list and wins.
  EXPECT_EQ(rules.ApplyPurchaseRules("xABCDx"), "A");
  EXPECT_EQ(rules.ApplySalesRules("xABCDx"), "S");
  EXPECT_EQ(rules.ApplySalesRules("xc"), "E");
  EXPECT_EQ(rules.ApplyPurchaseRules("xb"), "Z");
  EXPECT_EQ(rules.ApplySalesRules("xb"), "");
  EXPECT_EQ(rules.LookupRule("Kauf", "abcd"), 1);
  EXPECT_EQ(rules.LookupRule("Einkauf", "abcd"), 4);
  EXPECT_EQ(rules.LookupRule("Umbuchung (ein)", "abcd"), 0);
  EXPECT_EQ(rules.RuleLine(3), "verkauf|S|abcd");
}

// The rules keep what they found for the last booking text: a text written over in the same
// buffer, one that only extends the last, or one asked about again after another must each get
// their own answers.
TEST(SupplementRulesMatchingTest, AnswersFollowTheTextAskedAbout) {
  SupplementRules rules({"01|kauf|A|lampe", "02|verkauf|S|lampe", "03|kauf|K|", "04|einkauf|E|x"});
  std::string bookingText = "Lampe";
  EXPECT_EQ(rules.ApplyPurchaseRules(bookingText), "A");
  EXPECT_EQ(rules.LookupRule("Verkauf", bookingText), 2);
  bookingText.replace(0, 5, "Kabel");  // same buffer, same length
  EXPECT_EQ(rules.ApplyPurchaseRules(bookingText), "K");
  EXPECT_EQ(rules.ApplySalesRules(bookingText), "");
  EXPECT_EQ(rules.LookupRule("Verkauf", bookingText), 0);
  EXPECT_EQ(rules.LookupRule("Kauf", bookingText), 3);
  bookingText += " x";
  EXPECT_EQ(rules.ApplySalesRules(bookingText), "E");
  // This text lies in a different buffer from bookingText, and the next line goes back to "Kabel
  // x", where only the catch-all rule 3 is left for "Kauf".
  EXPECT_EQ(rules.LookupRule("Kauf", "Lampe"), 1);
  EXPECT_EQ(rules.LookupRule("Kauf", bookingText), 3);
  EXPECT_EQ(rules.ApplySalesRules("Lampe"), "S");
}

// Random lists over a few letters, so that texts overlap, repeat and end inside each other.
std::string RandomText(std::mt19937& random, int maxPieces) {
  // No piece holds a bar, which ScannedRules would take for a separator.
  static const std::vector<std::string> kPieces = {"a", "b", "A", "B", "x", "\xC3\xA4", " "};
  std::uniform_int_distribution<int> pieceCount(0, maxPieces);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (int i = pieceCount(random); i > 0; --i) text += kPieces[piece(random)];
  return text;
}

std::vector<std::string> RandomRules(std::mt19937& random, int count) {
  static const std::vector<std::string> kKinds = {"kauf",    "Kauf",    "KAUF", "verkauf",
                                                  "Verkauf", "einkauf", "",     "sonder"};
  std::uniform_int_distribution<std::size_t> kind(0, kKinds.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<std::string> entries;
  for (int position = 0; position < count; ++position) {
    // About one entry in twenty takes the number its predecessor normally has: position 4 gets 4
    // instead of 5. Position 0 is left out, so that no rule is numbered 0.
    int number = percent(random) < 5 && position > 0 ? position : position + 1;
    // Appended, not a literal before a temporary, which GCC 12 misreads (-Wrestrict).
    std::string entry = number < 10 ? "0" : "";
    entry += std::to_string(number);
    entry += '|';
    entry += kKinds[kind(random)];
    entry += "|K";
    // The account carries the position, not the number, so it stays unique when numbers repeat and
    // a failure shows which rule answered.
    entry += std::to_string(position);
    // About 8 in 100 entries end after the account and must never apply. The others may still draw
    // zero pieces, which makes them catch-all rules.
    if (percent(random) < 92) {
      entry += '|';
      entry += RandomText(random, 3);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

TEST(SupplementRulesMatchingTest, RandomListsAgreeWithTheScan) {
  // The fixed seed gives the same lists on every run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> ruleCount(1, 80);
  for (int round = 0; round < 150; ++round) {
    std::vector<std::string> entries = RandomRules(random, ruleCount(random));
    SCOPED_TRACE("rules\n" + Join(entries));
    // One object answers for all 30 booking texts of a round, so results kept from one text would
    // show up as wrong answers for the next.
    SupplementRules indexed(entries);
    ScannedRules scanned(entries);
    for (int row = 0; row < 30; ++row) {
      std::string bookingText = RandomText(random, 12);
      // ASSERT ends the test at the first difference, with the rule list in the trace, instead of
      // reporting thousands of follow-up failures.
      ASSERT_EQ(indexed.ApplyPurchaseRules(bookingText), scanned.Apply("verkauf", bookingText))
          << bookingText;
      ASSERT_EQ(indexed.ApplySalesRules(bookingText), scanned.Apply("kauf", bookingText))
          << bookingText;
      for (const std::string& kind : kCaseKinds) {
        int number = indexed.LookupRule(kind, bookingText);
        ASSERT_EQ(number, scanned.Lookup(kind, bookingText)) << kind << " on " << bookingText;
        ASSERT_EQ(indexed.RuleLine(number), scanned.Line(number));
      }
    }
  }
}

}  // namespace
