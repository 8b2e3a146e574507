#include "import/RowAmounts.h"

#include <optional>

#include "text/Amount.h"

namespace {

// -1, 0 or 1 as the amount text's value is below, at or above zero; a value inside the zero
// bound is zero.
int AmountSign(std::string_view text) {
  if (const std::optional<std::int64_t> cents = WrittenAmountCents(text)) {
    return (*cents > 0) - (*cents < 0);
  }
  const double value = AmountToDouble(text);
  if (IsZeroAmount(value)) return 0;
  return value < 0 ? -1 : 1;
}

}  // namespace

std::string NormalisedAmountText(std::string_view field) {
  // A field written as AmountText writes is its own normal form.
  if (const std::optional<std::int64_t> cents = WrittenAmountCents(field)) {
    return *cents == 0 ? std::string() : std::string(field);
  }
  double value = AmountToDouble(field);
  return IsZeroAmount(value) ? std::string() : AmountText(value);
}

RowAmounts MakeRowAmounts(std::string_view grossField, std::string_view feeField) {
  RowAmounts amounts;
  amounts.grossText = NormalisedAmountText(grossField);
  amounts.feeText = NormalisedAmountText(feeField);
  // The flags read the normalised texts, so a value that rounds to 0,00 counts as zero.
  amounts.grossNegative = AmountSign(amounts.grossText) < 0;
  amounts.feeNonZero = AmountSign(amounts.feeText) != 0;
  return amounts;
}
