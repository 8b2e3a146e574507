/*
 * Turns cent counts into amount texts and keeps a running total at two decimals, by sending values
 * through the amount writer and reader of text/Amount.h.
 */
#include "posting/BalanceText.h"

#include <charconv>

#include "text/Amount.h"

namespace {

// printf's "%03d": at least three characters, zeros after the sign.
std::string ThreeDigits(std::int32_t value) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, end);
  bool negative = value < 0;
  std::size_t width = text.size();
  if (width < 3) text.insert(negative ? 1 : 0, 3 - width, '0');
  return text;
}

}  // namespace

std::string BalanceText(std::int32_t cents) {
  std::string text = ThreeDigits(cents);
  // At least three characters keep this position valid: "-07" becomes "-,07", and "007" becomes
  // "0,07".
  text.insert(text.size() - 2, 1, ',');
  return AmountText(AmountToDouble(text));
}

std::string CentsText(std::int64_t cents) {
  return AmountText(static_cast<double>(cents) / 100.0);
}

double AddRoundedAmount(double total, std::string_view amountText) {
  return AmountToDouble(AmountText(total + AmountToDouble(amountText)));
}
