#include "support/DemoBatch.h"

namespace {

std::string HeadLine(std::size_t n, std::int64_t number, const char* amount, const char* debit,
                     const char* credit) {
  std::string day = std::to_string(n % 28 + 1);
  // A character inserted, not a literal put before a temporary string: that form makes GCC 12
  // warn of a false overlap (-Wrestrict) in release builds.
  if (day.size() < 2) day.insert(day.begin(), '0');
  return day + ".03.2012;14.03.2012;\"RE\";" + std::to_string(number) +
         ";\"PayPal Zahlung von Max Mustermann, Bestellung " + std::to_string(100000 + n) +
         ", Artikel: USB-Kabel 2 m\";" + amount + ";" + debit + ";" + credit +
         ";0;\"\";\"\";\"EUR\"\n";
}

}  // namespace

std::string DemoBatchText(std::size_t lines, std::int64_t firstNumber) {
  std::string text;
  text.reserve(lines * 150);
  std::size_t written = 0;
  for (std::size_t n = 0; written < lines; ++n) {
    const std::int64_t number = firstNumber + static_cast<std::int64_t>(n);
    if (n % 2 == 0 || lines - written < 3) {
      text += HeadLine(n, number, "1234,56", "3400", "1210");
      written += 1;
    } else {
      text += HeadLine(n, number, "1.199,56", "1210", "0");
      text += ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n";
      text += ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"\n";
      written += 3;
    }
  }
  return text;
}
