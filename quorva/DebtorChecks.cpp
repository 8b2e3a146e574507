/*
 * Walks the debtor's fields in contract order and keeps the first fault as a refusal with its
 * argument number. Fault is chosen by the field's type: texts go to TextFault, numbers to InRange,
 * and their codes meet again in CheckDebtor.
 */
#include "DebtorChecks.h"

#include <string_view>

#include "Postcode.h"
#include "TextChecks.h"
#include "contract/DebtorFields.h"
#include "contract/HostLimits.h"

namespace err = host_errors;

namespace {

bool IsFlag(std::string_view name) {
  return name == "arg1" || name == "direct_debit";
}

// The discount is a share of the amount in hundredths of a percent: 0 to 100,00 %.
constexpr std::int16_t kMaxDiscountHundredths = 10'000;

// What a number argument may hold; the postcode's range depends on the debtor's country.
template <typename Int>
bool InRange(const contract::Field<const Int>& field, const Books::Debtor& debtor) {
  if (IsFlag(field.name)) return field.value == 0 || field.value == 1;
  if (field.name == "postcode") return postcode::Fits(field.value, debtor.country);
  if (field.name == "discount_hundredths")
    return field.value >= 0 && field.value <= kMaxDiscountHundredths;
  // Number fields without a rule above only have to be 0 or more.
  return field.value >= 0;
}

std::optional<std::int16_t> TextFault(const contract::Field<const std::string>& field) {
  // Tested first, so a designation that is blank and too long is reported as blank; other texts
  // may be blank.
  if (field.name == "designation" && text_checks::IsBlank(field.value))
    return err::kDebtorDesignation;
  // size() counts UTF-8 bytes: é takes two.
  if (field.value.size() > host_limits::kMaxTextBytes) return err::kDebtorTextTooLong;
  if (text_checks::FindForbiddenChar(field.value)) return err::kDebtorForbiddenChar;
  return std::nullopt;
}

std::optional<std::int16_t> Fault(const contract::Field<const std::string>& field,
                                  const Books::Debtor&) {
  return TextFault(field);
}
template <typename Int>
std::optional<std::int16_t> Fault(const contract::Field<const Int>& field,
                                  const Books::Debtor& debtor) {
  if (InRange(field, debtor)) return std::nullopt;
  return err::kDebtorNumberOutOfRange;
}

}  // namespace

std::optional<err::Refusal> CheckDebtor(const Books::Debtor& debtor) {
  std::optional<err::Refusal> refusal;
  int argument = 0;
  const auto check = [&](const auto& field) {
    // Counted before the early return, so the first field is 1. With fields 3 and 5 wrong, 3 is
    // kept and 5 is skipped.
    ++argument;
    if (refusal) return;
    if (const auto number = Fault(field, debtor)) refusal = err::Refusal{*number, 0, argument};
  };
  contract::WithDebtorFields(debtor, [&](const auto&... fields) { (check(fields), ...); });
  return refusal;
}
