#include "import/CaseDetector.h"

#include "config/Settings.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"

namespace {

// The cases in the order of the settings' four criteria lists.
constexpr std::array<CaseKind, 4> kCases = {CaseKind::TransferIn, CaseKind::TransferOut,
                                            CaseKind::Purchase, CaseKind::Sale};

// The amount condition of each case, in case order.
bool AmountsFit(std::size_t caseIndex, const RowAmounts& amounts) {
  switch (caseIndex) {
    case 0:
      return !amounts.feeNonZero && !amounts.grossNegative;
    case 1:
    case 2:
      return !amounts.feeNonZero && amounts.grossNegative;
    default:
      return amounts.feeNonZero && !amounts.grossNegative;
  }
}

}  // namespace

bool MatchesAtWordStart(std::string_view value, std::string_view text) {
  std::size_t position = value.find(text);
  if (position == std::string_view::npos) return false;
  return position == 0 || value[position - 1] == ' ';
}

CaseDetector::CaseDetector(const std::array<std::string, 4>& lists, const StatementTable& statement)
    : statement_(statement) {
  for (std::size_t index = 0; index < lists.size(); ++index) {
    const std::string& list = lists[index];
    Criteria& criteria = criteria_[index];
    criteria.hasCriteria = !list.empty() && list != settings::kCaseMarkers[index];
    if (!criteria.hasCriteria) continue;
    CMyStringArray parts = SplitFields(list, '|');
    for (std::size_t part = 0; part + 1 < parts.size(); part += 2) {
      criteria.pairs.push_back({FindStatementColumn(statement, parts[part]), parts[part + 1]});
    }
  }
}

bool CaseDetector::Accepts(const Criteria& criteria, int dataRow) const {
  if (criteria.pairs.empty()) return false;
  for (const Pair& pair : criteria.pairs) {
    if (!MatchesAtWordStart(StatementField(statement_, pair.column, dataRow), pair.text)) {
      return false;
    }
  }
  return true;
}

CaseKind CaseDetector::Detect(int dataRow, const RowAmounts& amounts) const {
  // Only the first case without criteria may be taken on its amounts alone.
  for (std::size_t index = 0; index < criteria_.size(); ++index) {
    if (criteria_[index].hasCriteria) continue;
    if (AmountsFit(index, amounts)) return kCases[index];
    break;
  }
  for (std::size_t index = 0; index < criteria_.size(); ++index) {
    if (AmountsFit(index, amounts) && Accepts(criteria_[index], dataRow)) return kCases[index];
  }
  return CaseKind::Ignore;
}
