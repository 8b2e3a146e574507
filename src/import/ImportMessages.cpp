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

std::string LayoutPresetQuestion(std::string_view layoutName, std::string_view missingColumn) {
  std::string text = "Dem Kontoauszug fehlt die Spalte '";
  text += missingColumn;
  text += "', die in den Einstellungen steht. Er hat den Aufbau \"";
  text += layoutName;
  text +=
      "\".\n\nSollen die Einstellungen für diesen Aufbau in die Datei 'settings.ini' "
      "übernommen werden? Die Werte, die sie ersetzen, werden in 'settings.ini.bak' "
      "aufbewahrt.";
  return text;
}

std::string LayoutPresetNotWritten(std::string_view reason) {
  std::string text = "Die Einstellungen für den Aufbau des Kontoauszugs wurden nicht übernommen: ";
  text += reason;
  return text;
}

std::string PatternColumnsMissing(const std::vector<std::string>& columns) {
  std::string names;
  for (const std::string& column : columns) {
    if (!names.empty()) names += ", ";
    names += "'" + column + "'";
  }
  const bool one = columns.size() == 1;
  return std::string("Die Fallerkennung in den Einstellungen nennt ") +
         (one ? "die Spalte " : "die Spalten ") + names + ", die der Kontoauszug nicht hat. " +
         "Ein Muster mit " + (one ? "dieser Spalte" : "diesen Spalten") +
         " sieht dort nur leere Werte.";
}

}  // namespace import_text
