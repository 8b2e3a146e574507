#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/SupplementRulesIndex.h"

// The rule list of the rules file, split once, for applying the rules to many rows. The rule
// texts are indexed at the first question, so a row costs about the length of its text, however
// many rules there are; the answers are those of a scan of the list in order. Like the import
// context that holds it, for one thread.
class SupplementRules {
 public:
  // entries: the rule list as RulesFile::LoadRules gives it ("NN|kind|account|text").
  explicit SupplementRules(const std::vector<std::string>& entries);

  // The account of the first rule that applies to a purchase (a sale) with this booking text:
  // any rule whose kind is not "verkauf" ("kauf"), A-Z case aside. Empty when none applies.
  const std::string& ApplyPurchaseRules(std::string_view bookingText) const;
  const std::string& ApplySalesRules(std::string_view bookingText) const;
  // The number of the first rule whose kind equals caseKind (A-Z case aside) and which applies
  // to bookingText, or 0.
  int LookupRule(std::string_view caseKind, std::string_view bookingText) const;
  // The line stored under the number of a listed rule, or "".
  const std::string& RuleLine(int number) const;

 private:
  struct Rule {
    int number = 0;
    std::string line;  // as stored under the number
    std::string kind;
    std::string account;
    std::string lowerText;  // the text with A-Z lowered
    bool complete = false;  // has a text part (possibly empty)
  };

  // Many contexts never ask for a rule (a single cell's text, say): they skip the index's cost.
  const RuleTextIndex& Index() const;
  const std::string& AccountAt(int position) const;
  // The first rule of each group for bookingText, from one walk of the index. A row asks about
  // its text more than once (its default account, then the row check's lookup): the answer for
  // the last text asked about is kept.
  const RuleTextIndex::GroupPositions& FirstOfEachGroup(std::string_view bookingText) const;

  std::vector<Rule> rules_;
  mutable std::optional<RuleTextIndex> index_;
  // The kinds other than "kauf" and "verkauf", A-Z lowered, by their number in the index.
  std::unordered_map<std::string, int> otherKinds_;
  // The position of the first rule with a number.
  std::unordered_map<int, std::size_t> firstWithNumber_;
  // The last booking text walked (its buffer kept from row to row) and what the walk found.
  mutable bool walked_ = false;
  mutable std::string walkedText_;
  mutable RuleTextIndex::GroupPositions walkedFirsts_{};
};
