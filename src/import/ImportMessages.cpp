#include "import/ImportMessages.h"

namespace import_text {

std::string AlreadyPosted(const PostedTransaction& posted) {
  return "Bereits gebucht: Belegkreis " + posted.range + ", Belegnummer " +
         std::to_string(posted.number) + " (Transaktionscode " + posted.code + ")";
}

std::string PostedRowsDeactivated(int rowCount) {
  const std::string rows = rowCount == 1
                               ? std::string("1 Zeile des Kontoauszugs wurde")
                               : std::to_string(rowCount) + " Zeilen des Kontoauszugs wurden";
  return rows +
         " bereits gebucht (der Transaktionscode ist dem Buchhaltungsprogramm bekannt) und " +
         (rowCount == 1 ? "wurde" : "wurden") +
         " deaktiviert.\nDer Tooltip der Spalte \"Aktiv\" nennt Belegkreis und Belegnummer.";
}

}  // namespace import_text
