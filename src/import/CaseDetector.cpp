/*
 * Assigns a statement row to a booking case by its amounts and the settings' criteria lists. The
 * constructor reads the lists either as extended patterns or as pairs of column and text, and
 * Accepts tests a row in the same form. Detect lets the first case without criteria decide on
 * amounts alone, then tries the others in table order, and falls back to Ignore. Criteria and
 * kBookingCases share one index.
 */
#include "import/CaseDetector.h"

#include <algorithm>

#include "config/Settings.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"
#include "text/Text.h"

// The first occurrence decides: "kauf" fits "Online kauf" but not "Verkauf", where an 'r' precedes
// it. An empty text is found at 0 and fits every value.
bool MatchesAtWordStart(std::string_view value, std::string_view text) {
  std::size_t position = value.find(text);
  if (position == std::string_view::npos) return false;
  return position == 0 || value[position - 1] == ' ';
}

CaseDetector::CaseDetector(const UserSettings& settings, const StatementTable& statement)
    : extended_(settings.extendedCasePatterns), statement_(statement) {
  for (std::size_t index = 0; index < kBookingCases.size(); ++index) {
    const settings::CaseListKey& key = kBookingCases[index].criteria;
    const std::string_view list = settings.CaseCriteria(key.key);
    Criteria& criteria = criteria_[index];
    // A case left without criteria keeps empty alternatives and pairs, so Accepts refuses it and
    // only the amounts can select it.
    criteria.hasCriteria = !list.empty() && list != key.marker;
    if (!criteria.hasCriteria) continue;
    if (extended_) {
      criteria.alternatives = ParseExtendedPattern(list, statement);
      for (const PatternAlternative& alternative : criteria.alternatives) {
        for (const FieldCondition& field : alternative.fields) {
          columnNames_.push_back(field.columnName);
        }
      }
      continue;
    }
    CMyStringArray parts = SplitFields(list, '|');
    // Names and texts alternate: "Typ|Zahlung|Status" gives the pair Typ and Zahlung, and the
    // unpaired Status is dropped.
    for (std::size_t part = 0; part + 1 < parts.size(); part += 2) {
      criteria.pairs.push_back({FindStatementColumn(statement, parts[part]), parts[part + 1]});
      columnNames_.push_back(parts[part]);
    }
  }
}

bool CaseDetector::Accepts(std::size_t caseIndex, int dataRow, const RowAmounts& amounts) const {
  const Criteria& criteria = criteria_[caseIndex];
  if (extended_) {
    for (const PatternAlternative& alternative : criteria.alternatives) {
      if (AlternativeAccepts(alternative, kBookingCases[caseIndex].amounts, statement_, dataRow,
                             amounts)) {
        return true;
      }
    }
    return false;
  }
  // Without the test for empty pairs, a list with no complete pair would accept each row whose
  // amounts fit.
  if (criteria.pairs.empty() || !AmountsFit(kBookingCases[caseIndex].amounts, amounts))
    return false;
  for (const Pair& pair : criteria.pairs) {
    if (!MatchesAtWordStart(StatementField(statement_, pair.column, dataRow), pair.text)) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> CaseDetector::MissingColumns() const {
  std::vector<std::string> missing;
  for (const std::string& name : columnNames_) {
    if (FindStatementColumn(statement_, name)) continue;
    const bool listed = std::any_of(missing.begin(), missing.end(), [&name](const std::string& m) {
      return EqualsIgnoreCaseAZ(m, name);
    });
    // Keeps the first spelling: "Typ" and "TYP", both missing, are reported as "Typ".
    if (!listed) missing.push_back(name);
  }
  return missing;
}

CaseKind CaseDetector::Detect(int dataRow, const RowAmounts& amounts) const {
  // Only the first case without criteria may be taken on its amounts alone.
  for (std::size_t index = 0; index < criteria_.size(); ++index) {
    if (criteria_[index].hasCriteria) continue;
    if (AmountsFit(kBookingCases[index].amounts, amounts)) return kBookingCases[index].kind;
    // With Purchase and Sale both lacking criteria, a row that fits only Sale's amounts is not
    // taken here.
    break;
  }
  for (std::size_t index = 0; index < criteria_.size(); ++index) {
    if (Accepts(index, dataRow, amounts)) return kBookingCases[index].kind;
  }
  return CaseKind::Ignore;
}
