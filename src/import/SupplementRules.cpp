#include "import/SupplementRules.h"

#include "text/Fields.h"
#include "text/Text.h"

namespace {

const std::string kEmpty;

RuleTextIndex::KindGroup GroupOf(std::string_view lowerKind) {
  if (lowerKind == "kauf") return RuleTextIndex::kPurchase;
  if (lowerKind == "verkauf") return RuleTextIndex::kSale;
  return RuleTextIndex::kOther;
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
    firstWithNumber_.try_emplace(rule.number, rules_.size());
    std::string lowerKind = LowerAZ(rule.kind);
    if (rule.complete && GroupOf(lowerKind) == RuleTextIndex::kOther) {
      otherKinds_.try_emplace(std::move(lowerKind), static_cast<int>(otherKinds_.size()));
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
    std::string lowerKind = LowerAZ(rule.kind);
    RuleTextIndex::KindGroup group = GroupOf(lowerKind);
    int otherKind = group == RuleTextIndex::kOther ? otherKinds_.at(lowerKind) : -1;
    indexed.push_back({rule.lowerText, group, otherKind, static_cast<int>(position)});
  }
  return index_.emplace(indexed);
}

const std::string& SupplementRules::AccountAt(int position) const {
  if (position == RuleTextIndex::kNoRule) return kEmpty;
  return rules_[static_cast<std::size_t>(position)].account;
}

// A purchase takes any rule not for sales, a sale any rule not for purchases.
const std::string& SupplementRules::ApplyPurchaseRules(std::string_view bookingText) const {
  return AccountAt(
      Index().First((1u << RuleTextIndex::kPurchase) | (1u << RuleTextIndex::kOther), bookingText));
}

const std::string& SupplementRules::ApplySalesRules(std::string_view bookingText) const {
  return AccountAt(
      Index().First((1u << RuleTextIndex::kSale) | (1u << RuleTextIndex::kOther), bookingText));
}

int SupplementRules::LookupRule(std::string_view caseKind, std::string_view bookingText) const {
  std::string lowerKind = LowerAZ(caseKind);
  RuleTextIndex::KindGroup group = GroupOf(lowerKind);
  int position = RuleTextIndex::kNoRule;
  if (group != RuleTextIndex::kOther) {
    position = Index().First(1u << group, bookingText);
  } else if (auto other = otherKinds_.find(lowerKind); other != otherKinds_.end()) {
    position = Index().FirstOfOtherKind(other->second, bookingText);
  }
  return position == RuleTextIndex::kNoRule ? 0 : rules_[static_cast<std::size_t>(position)].number;
}

const std::string& SupplementRules::RuleLine(int number) const {
  auto found = firstWithNumber_.find(number);
  return found == firstWithNumber_.end() ? kEmpty : rules_[found->second].line;
}
