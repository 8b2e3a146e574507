#include "import/RowAmounts.h"

#include "text/Amount.h"

std::string NormalisedAmountText(std::string_view field) {
  double value = AmountToDouble(field);
  return IsZeroAmount(value) ? std::string() : AmountText(value);
}

RowAmounts MakeRowAmounts(std::string_view grossField, std::string_view feeField) {
  RowAmounts amounts;
  amounts.grossText = NormalisedAmountText(grossField);
  amounts.feeText = NormalisedAmountText(feeField);
  // The flags read the normalised texts, so a value that rounds to 0,00 counts as zero.
  amounts.grossNegative = AmountToDouble(amounts.grossText) < -kZeroBound;
  amounts.feeNonZero = !IsZeroAmount(AmountToDouble(amounts.feeText));
  return amounts;
}
