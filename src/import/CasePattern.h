#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/RowAmounts.h"
#include "import/StatementTable.h"

// The sign a case's gross must have, and the state of its fee.
enum class GrossSign { Plus, Minus, Any };
enum class FeeState { Zero, NonZero, Any };

struct AmountCondition {
  GrossSign gross = GrossSign::Any;
  FeeState fee = FeeState::Any;
  bool operator==(const AmountCondition&) const = default;
};

bool AmountsFit(const AmountCondition& condition, const RowAmounts& amounts);

// One pair of an extended pattern: a statement column and what its field must hold.
//   Text        the field holds Text, first met at its start or after a blank (the plain form)
//   =Text       the field is Text exactly; "=" alone: the field is empty
//   !...        the opposite of either form ("!=" : the field is not empty)
//   A;B;C       any of the texts, each in the form the prefix gives
struct FieldCondition {
  std::string columnName;
  std::optional<std::size_t> column;
  bool negated = false;
  bool exact = false;
  std::vector<std::string> texts;

  bool Matches(std::string_view value) const;
};

// One alternative of an extended pattern: its field conditions and, where it names them, the
// amounts it wants in place of its case's own.
struct PatternAlternative {
  std::vector<FieldCondition> fields;
  std::optional<GrossSign> gross;
  std::optional<FeeState> fee;
  bool wellFormed = true;  // false: an amount word it does not know; it then never matches
};

// The pseudo-columns that name the row's amounts in an extended pattern.
inline constexpr std::string_view kGrossPseudoColumn = "(Brutto)";
inline constexpr std::string_view kFeePseudoColumn = "(Gebühr)";
// The part that starts the next alternative.
inline constexpr std::string_view kAlternativeSeparator = "oder";

// A settings value read in the extended form: alternatives separated by the part "oder", each a
// list of Spalte|Bedingung pairs; a last part without a partner is ignored, as in the plain form.
// An alternative without any pair never matches.
std::vector<PatternAlternative> ParseExtendedPattern(std::string_view value,
                                                     const StatementTable& statement);

// Whether the alternative accepts the data row; caseAmounts is the amount condition of its case,
// which the alternative's own amount pairs override.
bool AlternativeAccepts(const PatternAlternative& alternative, const AmountCondition& caseAmounts,
                        const StatementTable& statement, int dataRow, const RowAmounts& amounts);
