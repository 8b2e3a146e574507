/*
 * Reads rule lines of the form number|kind|account|text and finds the earliest rule that applies
 * to a booking text. The constructor parses the lines, and the search index is built on the first
 * lookup. The first matches for the last booking text are kept, so purchase and sales lookups on
 * one text share a single walk; the const lookups therefore change cached state. Rules are handed
 * around as positions in the list, where the lower one wins.
 */
#include "import/SupplementRules.h"

#include <algorithm>
#include <initializer_list>

#include "import/BookingCase.h"
#include "text/Fields.h"
#include "text/Text.h"

namespace {

const std::string kEmpty;

// A rule's kind is the "Fallart" text of the case whose rule group it serves, in any A-Z case;
// a kind that names no case with rules is one of the others.
RuleTextIndex::KindGroup GroupOf(std::string_view kind) {
  for (const BookingCase& booking : kBookingCases) {
    if (booking.rules == RuleGroup::None || !EqualsIgnoreCaseAZ(kind, booking.text)) continue;
    switch (booking.rules) {
      case RuleGroup::Purchase:
        return RuleTextIndex::kPurchase;
      case RuleGroup::Sale:
        return RuleTextIndex::kSale;
      case RuleGroup::None:
        break;
    }
  }
  return RuleTextIndex::kOther;
}

// Relies on kNoRule being greater than any position: with a purchase match at 7 and another kind's
// at 3 the result is 3, and with no match it stays kNoRule.
int FirstOf(const RuleTextIndex::GroupPositions& firsts,
            std::initializer_list<std::size_t> groups) {
  int first = RuleTextIndex::kNoRule;
  for (std::size_t group : groups) first = std::min(first, firsts[group]);
  return first;
}

}  // namespace

SupplementRules::SupplementRules(const std::vector<std::string>& entries) {
  rules_.reserve(entries.size());
  for (const std::string& entry : entries) {
    CMyStringArray parts = SplitFields(entry, '|');
    // The splitter drops an empty last part; a rule line ending in "|" has an empty text.
    if (entry.ends_with('|')) parts.emplace_back();
    Rule rule;
    std::size_t bar = entry.find('|');
    rule.line = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
    if (!parts.empty()) rule.number = ReadDecimalInt(parts[0]);
    if (parts.size() > 1) rule.kind = parts[1];
    if (parts.size() > 2) rule.account = parts[2];
    rule.complete = parts.size() >= 4;
    if (rule.complete) rule.lowerText = LowerAZ(parts[3]);
    // Runs before the push, while rules_.size() is still this rule's position; of rules sharing a
    // number the first is kept.
    firstWithNumber_.try_emplace(rule.number, rules_.size());
    // Other kinds are numbered by first appearance, ignoring A-Z case: Foo, bar, FOO become 0, 1,
    // 0.
    if (rule.complete && GroupOf(rule.kind) == RuleTextIndex::kOther) {
      otherKinds_.try_emplace(LowerAZ(rule.kind), static_cast<int>(otherKinds_.size()));
    }
    rules_.push_back(std::move(rule));
  }
}

// Rules without a text part never apply and stay out of the index.
const RuleTextIndex& SupplementRules::Index() const {
  if (index_) return *index_;
  std::vector<RuleTextIndex::Rule> indexed;
  for (std::size_t position = 0; position < rules_.size(); ++position) {
    const Rule& rule = rules_[position];
    if (!rule.complete) continue;
    RuleTextIndex::KindGroup group = GroupOf(rule.kind);
    // at() finds the kind because the constructor entered each complete rule of this group under
    // the same lower-case key.
    int otherKind = group == RuleTextIndex::kOther ? otherKinds_.at(LowerAZ(rule.kind)) : -1;
    indexed.push_back({rule.lowerText, group, otherKind, static_cast<int>(position)});
  }
  return index_.emplace(indexed);
}

const std::string& SupplementRules::AccountAt(int position) const {
  if (position == RuleTextIndex::kNoRule) return kEmpty;
  return rules_[static_cast<std::size_t>(position)].account;
}

const RuleTextIndex::GroupPositions& SupplementRules::FirstOfEachGroup(
    std::string_view bookingText) const {
  // walked_ keeps an empty booking text from matching before the first walk. The returned
  // reference is overwritten by the next call with another text.
  if (walked_ && walkedText_ == bookingText) return walkedFirsts_;
  walkedFirsts_ = Index().FirstOfEachGroup(RuleTextIndex::kAllGroups, bookingText);
  walkedText_.assign(bookingText);
  walked_ = true;
  return walkedFirsts_;
}

// A purchase takes any rule not for sales, a sale any rule not for purchases.
const std::string& SupplementRules::ApplyPurchaseRules(std::string_view bookingText) const {
  return AccountAt(
      FirstOf(FirstOfEachGroup(bookingText), {RuleTextIndex::kPurchase, RuleTextIndex::kOther}));
}

const std::string& SupplementRules::ApplySalesRules(std::string_view bookingText) const {
  return AccountAt(
      FirstOf(FirstOfEachGroup(bookingText), {RuleTextIndex::kSale, RuleTextIndex::kOther}));
}

// Unlike the two Apply methods, a purchase or sale kind does not fall back on other rules: with
// matches at 7 for purchases and 3 for the rest, a purchase gets the number of the rule at 7. A
// result of 0 means no match.
int SupplementRules::LookupRule(std::string_view caseKind, std::string_view bookingText) const {
  RuleTextIndex::KindGroup group = GroupOf(caseKind);
  int position = RuleTextIndex::kNoRule;
  if (group != RuleTextIndex::kOther) {
    position = FirstOfEachGroup(bookingText)[group];
  } else if (auto other = otherKinds_.find(LowerAZ(caseKind)); other != otherKinds_.end()) {
    // The cached firsts merge the other kinds into one entry, so a particular kind needs its own
    // search.
    position = Index().FirstOfOtherKind(other->second, bookingText);
  }
  return position == RuleTextIndex::kNoRule ? 0 : rules_[static_cast<std::size_t>(position)].number;
}

const std::string& SupplementRules::RuleLine(int number) const {
  auto found = firstWithNumber_.find(number);
  return found == firstWithNumber_.end() ? kEmpty : rules_[found->second].line;
}
