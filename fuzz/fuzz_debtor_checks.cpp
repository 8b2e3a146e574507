// CreateDebtor's argument checks on any arguments: what they accept is clean, bounded and in range,
// and what they refuse names an argument of the call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "DebtorChecks.h"
#include "FuzzCheck.h"
#include "TextChecks.h"
#include "contract/DebtorFields.h"
#include "contract/HostLimits.h"

namespace {

// Numbers from the first bytes, then the texts, cut at 0xFF bytes (never part of UTF-8).
Books::Debtor DebtorOf(std::string_view input) {
  Books::Debtor d;
  // Input shorter than the twelve bytes fills only part of the array, and the zeros stand for the
  // rest.
  std::int16_t numbers[6] = {};
  const std::size_t numberBytes = std::min(sizeof numbers, input.size());
  if (numberBytes > 0) std::memcpy(numbers, input.data(), numberBytes);
  input.remove_prefix(numberBytes);
  d.arg1 = numbers[0];
  d.postcode = numbers[1] * 7;  // beyond 16 bits too
  d.termDays = numbers[2];
  d.discountDays = numbers[3];
  d.discountHundredths = numbers[4];
  d.directDebit = numbers[5];
  // Only the strings are taken here; the visit order of WithDebtorFields decides which text goes
  // into which field.
  contract::WithDebtorFields(d, [&](const auto&... field) {
    const auto take = [&](auto& value) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>) {
        // Without a 0xFF left, find gives npos and the minimum makes that the remaining length:
        // this field takes everything and the later ones stay empty.
        const std::size_t cut = std::min(input.find('\xFF'), input.size());
        value.assign(input.substr(0, cut));
        // The +1 skips the separator. The minimum keeps remove_prefix within the view, as going
        // past its end is undefined.
        input.remove_prefix(std::min(cut + 1, input.size()));
      }
    };
    (take(field.value), ...);
  });
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Books::Debtor d = DebtorOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto refusal = CheckDebtor(d);
  if (refusal) {
    FUZZ_CHECK(refusal->field >= 1 && refusal->field <= 24);
    FUZZ_CHECK(!host_errors::ErrorText(*refusal).empty());
    return 0;
  }
  // From here on CheckDebtor has accepted the debtor, so each line is a promise that callers may
  // build on.
  FUZZ_CHECK(!text_checks::IsBlank(d.designation));
  FUZZ_CHECK(d.postcode >= 0 && d.termDays >= 0 && d.discountDays >= 0);
  FUZZ_CHECK(d.discountHundredths >= 0);
  FUZZ_CHECK((d.arg1 == 0 || d.arg1 == 1) && (d.directDebit == 0 || d.directDebit == 1));
  contract::WithDebtorFields(d, [&](const auto&... field) {
    const auto clean = [&](const auto& value) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>) {
        FUZZ_CHECK(value.size() <= host_limits::kMaxTextBytes);
        // The cast matters where char is signed: the UTF-8 bytes from 0x80 up would be negative
        // there and fail as control characters.
        for (char c : value) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        // Nothing to escape means the text comes back unchanged.
        FUZZ_CHECK(text_checks::EscapeForbidden(value) == value);
      }
    };
    (clean(field.value), ...);
  });
  return 0;
}
