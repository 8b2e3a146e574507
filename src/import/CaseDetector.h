#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "import/BookingCase.h"
#include "import/CaseKind.h"
#include "import/CasePattern.h"
#include "import/RowAmounts.h"
#include "import/StatementTable.h"

// True when text occurs in value and its first occurrence starts the value or follows a blank.
// An empty text matches every value.
bool MatchesAtWordStart(std::string_view value, std::string_view text);

// The criteria lists of the booking cases (BookingCase.h), parsed once and with their column
// names resolved against the statement's field names, so that detecting the case of a row costs a
// few compares.
class CaseDetector {
 public:
  // The lists as settings.caseCriteria holds them, under each case's key; in the extended form
  // (CasePattern.h) when settings.extendedCasePatterns says so, otherwise in the plain form, pairs
  // that must all match.
  CaseDetector(const UserSettings& settings, const StatementTable& statement);

  // The case of the data row with these amounts; Ignore when none fits.
  CaseKind Detect(int dataRow, const RowAmounts& amounts) const;
  // The column names the lists give that the statement lacks, each once, in list order.
  std::vector<std::string> MissingColumns() const;

 private:
  struct Pair {
    std::optional<std::size_t> column;
    std::string text;
  };
  struct Criteria {
    bool hasCriteria = false;
    std::vector<Pair> pairs;                       // plain form: complete pairs only
    std::vector<PatternAlternative> alternatives;  // extended form
  };

  // caseIndex: the case's place in kBookingCases.
  bool Accepts(std::size_t caseIndex, int dataRow, const RowAmounts& amounts) const;

  bool extended_ = false;
  std::vector<std::string> columnNames_;  // as the lists name them, for MissingColumns

  const StatementTable& statement_;
  std::array<Criteria, kBookingCases.size()> criteria_;  // as kBookingCases lists the cases
};
