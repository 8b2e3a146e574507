#include "import/RowAmounts.h"

#include <optional>
#include <string>
#include <utility>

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

// An amount field's normal form with its sign; the field is read once.
struct NormalAmount {
  std::string text;
  int sign = 0;
};

NormalAmount Normalise(std::string_view field) {
  if (const std::optional<std::int64_t> cents = WrittenAmountCents(field)) {
    if (*cents == 0) return {};
    return {std::string(field), *cents > 0 ? 1 : -1};
  }
  NormalAmount amount{NormalisedAmountText(field), 0};
  // The sign reads the normalised text, so a value that rounds to 0,00 counts as zero.
  amount.sign = AmountSign(amount.text);
  return amount;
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
  NormalAmount gross = Normalise(grossField);
  NormalAmount fee = Normalise(feeField);
  RowAmounts amounts;
  amounts.grossText = std::move(gross.text);
  amounts.feeText = std::move(fee.text);
  amounts.grossNegative = gross.sign < 0;
  amounts.feeNonZero = fee.sign != 0;
  return amounts;
}
