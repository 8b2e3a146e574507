#include "import/RowAmounts.h"

#include <optional>
#include <string>
#include <utility>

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
  bool invalid = false;
};

// Only a text in the form is converted: any other would be read as some other number.
NormalAmount Normalise(std::string_view field, NumberForm form) {
  if (form == NumberForm::German) {
    if (const std::optional<std::int64_t> cents = WrittenAmountCents(field)) {
      if (*cents == 0) return {};
      return {std::string(field), *cents > 0 ? 1 : -1, false};
    }
  }
  if (field.empty()) return {};
  if (!IsAmountInForm(field, form)) return {std::string(field), 0, true};
  std::string buffer;
  const double value = AmountToDouble(InGermanForm(field, form, buffer));
  if (IsZeroAmount(value)) return {};
  NormalAmount amount{AmountText(value), 0, false};
  // The sign reads the normalised text, so a value that rounds to 0,00 counts as zero.
  amount.sign = AmountSign(amount.text);
  return amount;
}

}  // namespace

std::string NormalisedAmountText(std::string_view field, NumberForm form) {
  return Normalise(field, form).text;
}

RowAmounts MakeRowAmounts(std::string_view grossField, std::string_view feeField, NumberForm form) {
  NormalAmount gross = Normalise(grossField, form);
  NormalAmount fee = Normalise(feeField, form);
  RowAmounts amounts;
  amounts.grossText = std::move(gross.text);
  amounts.feeText = std::move(fee.text);
  amounts.grossNegative = gross.sign < 0;
  amounts.feeNonZero = fee.sign != 0;
  amounts.grossInvalid = gross.invalid;
  amounts.feeInvalid = fee.invalid;
  return amounts;
}
