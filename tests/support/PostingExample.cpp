/*
 * Builds the expected record lines for three bookings, numbered from firstNumber, and joins them
 * into one text.
 */
#include "support/PostingExample.h"

std::vector<std::string> ExampleBatchLines(int firstNumber) {
  auto number = [&](int k) { return std::to_string(firstNumber + k); };
  // The sale takes three lines: its head carries the net 38,94, which is 40,00 less the fee of
  // 1,06, and the two lines after it split that amount without a number of their own.
  return {"05.03.2012;14.03.2012;\"RE\";" + number(0) +
              ";\"Einzahlungen Bank T1 \";100,00;1210;1360;0;\"\";\"\";\"EUR\"",
          "06.03.2012;14.03.2012;\"RE\";" + number(1) +
              ";\"Zahlung gesendet Lampen GmbH T2 \";1012,50;3400;1210;9;\"\";\"\";\"EUR\"",
          "07.03.2012;14.03.2012;\"RE\";" + number(2) +
              ";\"Website-Zahlung erhalten Max Muster T3 \";38,94;1210;0;0;\"\";\"\";\"EUR\"",
          ";;\"\";;\"Erlöse\";40,00;;8400;3;\"\";\"\";\"EUR\"",
          ";;\"\";;\"Paypal Gebühren\";-1,06;;4970;0;\"\";\"\";\"EUR\""};
}

std::string ExampleBatchText(int firstNumber) {
  std::string text;
  for (const std::string& line : ExampleBatchLines(firstNumber)) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}
