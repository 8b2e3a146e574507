/*
 * Turns a settings value of the extended form into alternatives and tests data rows against them.
 * Parsing resolves the column names to statement columns once, so a row test needs no search by
 * name, and copies the texts, so the alternatives outlive the parsed value. A row is accepted when
 * its amounts fit and then every field condition of the alternative holds.
 */
#include "import/CasePattern.h"

#include "import/CaseDetector.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"
#include "text/Text.h"

namespace {

std::vector<std::string> SplitAlternatives(std::string_view texts) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = texts.find(';', start);
    // For the last part end is npos, and substr cuts the oversized count to what is left. An empty
    // text still gives one empty part, which is how a bare "=" comes to mean an empty field.
    parts.emplace_back(texts.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

FieldCondition ParseFieldCondition(std::string columnName, std::string_view condition,
                                   const StatementTable& statement) {
  FieldCondition field;
  field.column = FindStatementColumn(statement, columnName);
  field.columnName = std::move(columnName);
  // The '!' is taken off before the '=', so "!=A;B" is negated and exact with the texts A and B,
  // while in "=!A" the '!' belongs to the text.
  if (condition.starts_with('!')) {
    field.negated = true;
    condition.remove_prefix(1);
  }
  if (condition.starts_with('=')) {
    field.exact = true;
    condition.remove_prefix(1);
  }
  field.texts = SplitAlternatives(condition);
  return field;
}

std::optional<GrossSign> GrossWord(std::string_view word) {
  if (EqualsIgnoreCaseAZ(word, "plus")) return GrossSign::Plus;
  if (EqualsIgnoreCaseAZ(word, "minus")) return GrossSign::Minus;
  if (EqualsIgnoreCaseAZ(word, "beliebig")) return GrossSign::Any;
  return std::nullopt;
}

std::optional<FeeState> FeeWord(std::string_view word) {
  if (word == "0") return FeeState::Zero;
  if (EqualsIgnoreCaseAZ(word, "nicht 0")) return FeeState::NonZero;
  if (EqualsIgnoreCaseAZ(word, "beliebig")) return FeeState::Any;
  return std::nullopt;
}

// Adds one Spalte|Bedingung pair, an amount pair among them, to the alternative.
void AddPair(PatternAlternative& alternative, std::string column, std::string_view condition,
             const StatementTable& statement) {
  if (EqualsIgnoreCaseAZ(column, kGrossPseudoColumn)) {
    alternative.gross = GrossWord(condition);
    // An unknown word must not fall back to the case's own amounts, so it spoils the alternative.
    if (!alternative.gross) alternative.wellFormed = false;
  } else if (EqualsIgnoreCaseAZ(column, kFeePseudoColumn)) {
    alternative.fee = FeeWord(condition);
    if (!alternative.fee) alternative.wellFormed = false;
  } else {
    alternative.fields.push_back(ParseFieldCondition(std::move(column), condition, statement));
  }
}

bool HasPair(const PatternAlternative& alternative) {
  return !alternative.fields.empty() || alternative.gross || alternative.fee ||
         !alternative.wellFormed;
}

}  // namespace

bool AmountsFit(const AmountCondition& condition, const RowAmounts& amounts) {
  const bool grossFits = condition.gross == GrossSign::Any ||
                         (condition.gross == GrossSign::Minus) == amounts.grossNegative;
  const bool feeFits =
      condition.fee == FeeState::Any || (condition.fee == FeeState::NonZero) == amounts.feeNonZero;
  return grossFits && feeFits;
}

bool FieldCondition::Matches(std::string_view value) const {
  bool any = false;
  for (const std::string& text : texts) {
    if (exact ? value == text : MatchesAtWordStart(value, text)) {
      any = true;
      break;
    }
  }
  // The negation covers the list as a whole: "!A;B" refuses the field "B 12", because one of the
  // texts matched.
  return any != negated;
}

std::vector<PatternAlternative> ParseExtendedPattern(std::string_view value,
                                                     const StatementTable& statement) {
  std::vector<PatternAlternative> alternatives(1);
  CMyStringArray parts = SplitFields(value, '|');
  std::size_t part = 0;
  while (part < parts.size()) {
    // "oder" separates only where a column name is due; right after a column name it is read as
    // the condition.
    if (parts[part] == kAlternativeSeparator) {
      alternatives.emplace_back();
      ++part;
      continue;
    }
    if (part + 1 >= parts.size()) break;  // a column without its condition
    AddPair(alternatives.back(), parts[part], parts[part + 1], statement);
    part += 2;
  }
  // Without this, an alternative with no pair, as "oder|oder" leaves behind, would accept every
  // row whose amounts fit its case.
  std::erase_if(alternatives, [](const PatternAlternative& a) { return !HasPair(a); });
  return alternatives;
}

bool AlternativeAccepts(const PatternAlternative& alternative, const AmountCondition& caseAmounts,
                        const StatementTable& statement, int dataRow, const RowAmounts& amounts) {
  if (!alternative.wellFormed) return false;
  // "beliebig" is a value of its own and lifts the case's condition; an absent pair leaves that
  // condition in force.
  const AmountCondition wanted{alternative.gross.value_or(caseAmounts.gross),
                               alternative.fee.value_or(caseAmounts.fee)};
  if (!AmountsFit(wanted, amounts)) return false;
  for (const FieldCondition& field : alternative.fields) {
    if (!field.Matches(StatementField(statement, field.column, dataRow))) return false;
  }
  return true;
}
