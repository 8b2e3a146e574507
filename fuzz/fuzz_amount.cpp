// Amount texts and decimal integers from any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/Amount.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadDecimalInt(text);

  const double value = AmountToDouble(text);
  FUZZ_CHECK(std::isfinite(value));
  const std::string amount = AmountText(value);
  // What SetValue writes reads back to the same cent.
  if (std::fabs(value) < 1e12) FUZZ_CHECK(std::fabs(AmountToDouble(amount) - value) <= 0.006);
  FUZZ_CHECK(amount.size() >= 4);
  FUZZ_CHECK(amount[amount.size() - 3] == ',');
  return 0;
}
