#include "import/SupplementRules.h"

#include "text/Fields.h"
#include "text/Text.h"

namespace {

const std::string kEmpty;

// Whether the rule's text (already lowered) occurs in the booking text with A-Z lowered; an
// empty text always does. Compares in place, without a lowered copy of the booking text.
bool TextApplies(std::string_view lowerRuleText, std::string_view bookingText) {
  if (lowerRuleText.size() > bookingText.size()) return false;
  std::size_t lastStart = bookingText.size() - lowerRuleText.size();
  for (std::size_t start = 0; start <= lastStart; ++start) {
    std::size_t i = 0;
    while (i < lowerRuleText.size() && LowerAZ(bookingText[start + i]) == lowerRuleText[i]) ++i;
    if (i == lowerRuleText.size()) return true;
  }
  return false;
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
    rules_.push_back(std::move(rule));
  }
}

const std::string& SupplementRules::Apply(std::string_view passedOverKind,
                                          std::string_view bookingText) const {
  for (const Rule& rule : rules_) {
    if (EqualsIgnoreCaseAZ(rule.kind, passedOverKind) || !rule.complete) continue;
    if (TextApplies(rule.lowerText, bookingText)) return rule.account;
  }
  return kEmpty;
}

const std::string& SupplementRules::ApplyPurchaseRules(std::string_view bookingText) const {
  return Apply("verkauf", bookingText);
}

const std::string& SupplementRules::ApplySalesRules(std::string_view bookingText) const {
  return Apply("kauf", bookingText);
}

int SupplementRules::LookupRule(std::string_view caseKind, std::string_view bookingText) const {
  for (const Rule& rule : rules_) {
    if (!EqualsIgnoreCaseAZ(rule.kind, caseKind) || !rule.complete) continue;
    if (TextApplies(rule.lowerText, bookingText)) return rule.number;
  }
  return 0;
}

const std::string& SupplementRules::RuleLine(int number) const {
  for (const Rule& rule : rules_) {
    if (rule.number == number) return rule.line;
  }
  return kEmpty;
}
