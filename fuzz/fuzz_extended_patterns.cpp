// The extended case patterns of the settings on any pattern text and any row of a small
// statement: every alternative kept has a pair, and each field condition names the column the
// statement has under its name; a condition and its negation never agree; "=" alone takes
// exactly the empty field, the exact form exactly its texts, the plain form only a text met at
// the field's start or after a blank, and a list of texts any one of them; an alternative with an
// amount word it does not know never accepts, one that names an amount ignores its case's; the
// detector takes the pattern's case exactly when an alternative accepts the row, unless the
// first case without a pattern fits the amounts; the missing columns are the named ones the
// statement lacks, each once.
//
// Bytes: the case the pattern is for and the row's amount flags, the four fields of the data row
// (a length byte each), then the pattern text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "config/Settings.h"
#include "import/BookingCase.h"
#include "import/CaseDetector.h"
#include "import/CasePattern.h"
#include "import/StatementLookup.h"
#include "text/Text.h"

namespace {

constexpr std::array<std::string_view, 4> kColumns = {"Typ", "Name", "Betreff", "Status"};
constexpr int kRow = 0;

StatementTable OneRowStatement(FuzzInput& input) {
  StatementTable statement;
  statement.AddRow();
  for (const std::string_view name : kColumns) statement.AddField(name);
  statement.AddRow();
  for (std::size_t i = 0; i < kColumns.size(); ++i) statement.AddField(input.Text());
  return statement;
}

bool WordStartMatch(std::string_view value, std::string_view text) {
  const std::size_t at = value.find(text);
  return at != std::string_view::npos && (at == 0 || value[at - 1] == ' ');
}

void CheckFieldCondition(const FieldCondition& field, const StatementTable& statement) {
  FUZZ_CHECK(field.column == FindStatementColumn(statement, field.columnName));
  FUZZ_CHECK(!EqualsIgnoreCaseAZ(field.columnName, kGrossPseudoColumn));
  FUZZ_CHECK(!EqualsIgnoreCaseAZ(field.columnName, kFeePseudoColumn));
  FUZZ_CHECK(!field.texts.empty());
  const std::string_view value = StatementField(statement, field.column, kRow);
  const bool matches = field.Matches(value);

  FieldCondition opposite = field;
  opposite.negated = !field.negated;
  FUZZ_CHECK(opposite.Matches(value) != matches);

  bool anyText = false;
  for (const std::string& text : field.texts) {
    FieldCondition single = field;
    single.texts = {text};
    const bool one = single.Matches(value) != field.negated;
    FUZZ_CHECK(one == (field.exact ? value == text : WordStartMatch(value, text)));
    anyText = anyText || one;
  }
  FUZZ_CHECK(matches == (anyText != field.negated));
  if (field.exact && field.texts == std::vector<std::string>{""}) {
    FUZZ_CHECK(matches == (value.empty() != field.negated));
  }
}

void CheckAlternative(const PatternAlternative& alternative, const StatementTable& statement,
                      const RowAmounts& amounts) {
  FUZZ_CHECK(!alternative.fields.empty() || alternative.gross || alternative.fee ||
             !alternative.wellFormed);
  bool fieldsMatch = true;
  for (const FieldCondition& field : alternative.fields) {
    CheckFieldCondition(field, statement);
    fieldsMatch = fieldsMatch && field.Matches(StatementField(statement, field.column, kRow));
  }
  for (const GrossSign gross : {GrossSign::Plus, GrossSign::Minus, GrossSign::Any}) {
    for (const FeeState fee : {FeeState::Zero, FeeState::NonZero, FeeState::Any}) {
      const AmountCondition caseAmounts{gross, fee};
      const bool accepts = AlternativeAccepts(alternative, caseAmounts, statement, kRow, amounts);
      if (!alternative.wellFormed || !fieldsMatch) FUZZ_CHECK(!accepts);
      const AmountCondition wanted{alternative.gross.value_or(gross),
                                   alternative.fee.value_or(fee)};
      if (alternative.wellFormed && fieldsMatch) {
        FUZZ_CHECK(accepts == AmountsFit(wanted, amounts));
      }
    }
  }
}

// The case of the pattern at caseIndex, every other list holding its marker.
void CheckDetector(std::size_t caseIndex, const std::string& pattern,
                   const std::vector<PatternAlternative>& alternatives,
                   const StatementTable& statement, const RowAmounts& amounts) {
  UserSettings user;
  user.extendedCasePatterns = true;
  for (std::size_t i = 0; i < kBookingCases.size(); ++i) {
    const settings::CaseListKey& list = kBookingCases[i].criteria;
    user.caseCriteria[std::string(list.key)] = i == caseIndex ? pattern : list.marker;
  }
  const CaseDetector detector(user, statement);
  const settings::CaseListKey& own = kBookingCases[caseIndex].criteria;
  const bool hasPattern = !pattern.empty() && pattern != own.marker;
  const std::size_t firstWithout = caseIndex == 0 && hasPattern ? 1 : 0;
  const std::vector<std::string> missing = detector.MissingColumns();
  for (std::size_t i = 0; i < missing.size(); ++i) {
    FUZZ_CHECK(!FindStatementColumn(statement, missing[i]));
    for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(!EqualsIgnoreCaseAZ(missing[i], missing[j]));
  }
  // Without a pattern the list names no column.
  for (const PatternAlternative& alternative : alternatives) {
    for (const FieldCondition& field : alternative.fields) {
      if (field.column || !hasPattern) continue;
      bool listed = false;
      for (const std::string& name : missing) {
        listed = listed || EqualsIgnoreCaseAZ(name, field.columnName);
      }
      FUZZ_CHECK(listed);
    }
  }
  if (!hasPattern) FUZZ_CHECK(missing.empty());

  const CaseKind detected = detector.Detect(kRow, amounts);
  if (AmountsFit(kBookingCases[firstWithout].amounts, amounts)) {
    FUZZ_CHECK(detected == kBookingCases[firstWithout].kind);
  } else {
    bool accepted = false;
    for (const PatternAlternative& alternative : alternatives) {
      accepted = accepted || AlternativeAccepts(alternative, kBookingCases[caseIndex].amounts,
                                                statement, kRow, amounts);
    }
    FUZZ_CHECK(detected ==
               (hasPattern && accepted ? kBookingCases[caseIndex].kind : CaseKind::Ignore));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const std::size_t caseIndex = choice % kBookingCases.size();
  RowAmounts amounts;
  amounts.grossNegative = (choice & 0x10) != 0;
  amounts.feeNonZero = (choice & 0x20) != 0;
  const StatementTable statement = OneRowStatement(input);
  const std::string pattern(input.Rest());

  const std::vector<PatternAlternative> alternatives = ParseExtendedPattern(pattern, statement);
  for (const PatternAlternative& alternative : alternatives) {
    CheckAlternative(alternative, statement, amounts);
  }
  CheckDetector(caseIndex, pattern, alternatives, statement, amounts);
  return 0;
}
