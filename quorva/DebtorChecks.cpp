#include "DebtorChecks.h"

#include <string_view>

#include "TextChecks.h"
#include "contract/DebtorFields.h"
#include "contract/HostLimits.h"

namespace err = host_errors;

namespace {

bool IsFlag(std::string_view name) {
  return name == "arg1" || name == "direct_debit";
}

std::optional<std::int16_t> TextFault(const contract::Field<const std::string>& field) {
  if (field.name == "designation" && text_checks::IsBlank(field.value))
    return err::kDebtorDesignation;
  if (field.value.size() > host_limits::kMaxTextBytes) return err::kDebtorTextTooLong;
  if (text_checks::FindForbiddenChar(field.value)) return err::kDebtorForbiddenChar;
  return std::nullopt;
}

template <typename Int>
std::optional<std::int16_t> NumberFault(const contract::Field<const Int>& field) {
  const bool fits = IsFlag(field.name) ? field.value == 0 || field.value == 1 : field.value >= 0;
  if (fits) return std::nullopt;
  return err::kDebtorNumberOutOfRange;
}

std::optional<std::int16_t> Fault(const contract::Field<const std::string>& field) {
  return TextFault(field);
}
template <typename Int>
std::optional<std::int16_t> Fault(const contract::Field<const Int>& field) {
  return NumberFault(field);
}

}  // namespace

std::optional<err::Refusal> CheckDebtor(const Books::Debtor& debtor) {
  std::optional<err::Refusal> refusal;
  int argument = 0;
  const auto check = [&](const auto& field) {
    ++argument;
    if (refusal) return;
    if (const auto number = Fault(field)) refusal = err::Refusal{*number, 0, argument};
  };
  contract::WithDebtorFields(debtor, [&](const auto&... fields) { (check(fields), ...); });
  return refusal;
}
