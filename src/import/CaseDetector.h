#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/CaseKind.h"
#include "import/RowAmounts.h"
#include "import/StatementTable.h"

// True when text occurs in value and its first occurrence starts the value or follows a blank.
// An empty text matches every value.
bool MatchesAtWordStart(std::string_view value, std::string_view text);

// The four criteria lists of the settings, parsed once and with their column names resolved
// against the statement's field names, so that detecting the case of a row costs a few compares.
class CaseDetector {
 public:
  // lists: the four settings values in case order, a missing key given as its marker.
  CaseDetector(const std::array<std::string, 4>& lists, const StatementTable& statement);

  // The case of the data row with these amounts; Ignore when none fits.
  CaseKind Detect(int dataRow, const RowAmounts& amounts) const;

 private:
  struct Pair {
    std::optional<std::size_t> column;
    std::string text;
  };
  struct Criteria {
    bool hasCriteria = false;
    std::vector<Pair> pairs;  // complete pairs only
  };

  bool Accepts(const Criteria& criteria, int dataRow) const;

  const StatementTable& statement_;
  std::array<Criteria, 4> criteria_;
};
