#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A debtor's postcode, which the module hands over as a number.
namespace postcode {

// A German postcode has five digits.
inline constexpr std::size_t kGermanDigits = 5;
inline constexpr std::int32_t kGermanMax = 99'999;
// Elsewhere the longest codes written as plain digits have nine (a US ZIP+4 without its hyphen).
// A ten-digit number does not fit 32 bits for most of its range, and 2147483647 is what a longer
// digit run is clamped to on the way.
inline constexpr std::int32_t kMax = 999'999'999;

// The country of a debtor in Germany: empty, "Deutschland", "DE" or "Germany", in any case of
// A-Z, with blanks and tabs around it.
bool IsGermany(std::string_view country);

// True when code can be a postcode of that country: 0 (none given) to kGermanMax in Germany, to
// kMax elsewhere.
bool Fits(std::int32_t code, std::string_view country);

}  // namespace postcode
