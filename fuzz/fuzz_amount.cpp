// Amount texts and decimal integers from any text; what is written reads back as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// An optional minus, one to three digits, groups of a full stop and three digits, a decimal
// comma and two decimals.
bool IsGermanAmount(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t comma = text.size() - 3;
  if (text.size() < 4 || text[comma] != ',' || !IsDigit(text[comma + 1]) ||
      !IsDigit(text[comma + 2])) {
    return false;
  }
  const std::string_view integer = text.substr(0, comma);
  const std::size_t lead = (integer.size() - 1) % 4 + 1;  // digits before the first full stop
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const bool stop = i >= lead && (i - lead) % 4 == 0;
    if (stop ? integer[i] != '.' : !IsDigit(integer[i])) return false;
  }
  return lead <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadDecimalInt(text);

  const double value = AmountToDouble(text);
  FUZZ_CHECK(std::isfinite(value));
  const std::string amount = AmountText(value);
  FUZZ_CHECK(amount.size() >= 4);
  FUZZ_CHECK(amount[amount.size() - 3] == ',');
  if (std::fabs(value) >= 1e12) return 0;
  // What SetValue writes reads back to the same cent, and writing that again gives the same text.
  FUZZ_CHECK(std::fabs(AmountToDouble(amount) - value) <= 0.006);
  FUZZ_CHECK(AmountText(AmountToDouble(amount)) == amount);
  FUZZ_CHECK(IsGermanAmount(amount));
  return 0;
}
