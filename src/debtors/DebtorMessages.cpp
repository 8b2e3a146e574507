/*
 * Puts together the debtor dialog's German messages from row numbers, field titles and host
 * answers, and picks the closing one from the counts.
 */
#include "debtors/DebtorMessages.h"

namespace debtor_text {

std::string DesignationMissing(int row) {
  return "'Bezeichnung' fehlt Zeile " + std::to_string(row);
}

std::string InvalidValue(int row, std::string_view fieldTitle) {
  return "Ungültiger Wert Zeile " + std::to_string(row) + ", Feld '" + std::string(fieldTitle) +
         "'";
}

std::string CreationFailed(int row, std::int16_t errorNumber, std::string_view hostText) {
  return "Kontoerstellung für Listenposition " + std::to_string(row) + " gescheitert.\n" +
         "Fehlernummer " + std::to_string(errorNumber) + "\n\n(" + std::string(hostText) + ")";
}

std::string_view Summary(int attempts, int failures) {
  // Of 3 attempts, 1 failure gives kSomeFailed and 3 give kAllFailed.
  if (failures == 0) return kCreated;
  return failures < attempts ? kSomeFailed : kAllFailed;
}

}  // namespace debtor_text
