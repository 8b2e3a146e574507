/*
 * Checks a numeric postcode against the upper limit for its country, after trimming the country
 * and comparing it without regard to A-Z case.
 */
#include "Postcode.h"

#include "text/Text.h"

namespace postcode {

bool IsGermany(std::string_view country) {
  while (!country.empty() && (country.front() == ' ' || country.front() == '\t'))
    country.remove_prefix(1);
  while (!country.empty() && (country.back() == ' ' || country.back() == '\t'))
    country.remove_suffix(1);
  for (std::string_view name : {"", "Deutschland", "DE", "Germany"}) {
    if (EqualsIgnoreCaseAZ(country, name)) return true;
  }
  return false;
}

bool Fits(std::int32_t code, std::string_view country) {
  // 123456 fits "France" but not "de".
  return code >= 0 && code <= (IsGermany(country) ? kGermanMax : kMax);
}

}  // namespace postcode
