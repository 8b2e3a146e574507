/*
 * Builds the German texts that tell the user which rows were already booked, which settings do not
 * fit the statement and how a row belongs to its event. The functions keep no state and return
 * finished strings. RowEventTip is the entry point for a row's event: it reads the row's part from
 * LinkedRows and hands over to the text for that part. Row indexes come in counted from 0 and are
 * shown counted from 1.
 */
#include "import/ImportMessages.h"

#include <algorithm>

#include "import/StatementLookup.h"
#include "text/Amount.h"

namespace {

// Takes whole cents and passes AmountText the amount in units: 12345 goes in as 123.45.
std::string Cents(std::int64_t cents) {
  return AmountText(static_cast<double>(cents) / 100.0);
}

// The result must read correctly after "der", as LinkedRowTip puts it there: row 4 with code X
// gives "5. Zeile (Transaktionscode X)". An empty code drops the parentheses.
std::string RowAndCode(int row, std::string_view code) {
  std::string text = std::to_string(row + 1) + ". Zeile";
  if (!code.empty()) text += " (Transaktionscode " + std::string(code) + ")";
  return text;
}

}  // namespace

namespace import_text {

std::string AlreadyPosted(const PostedTransaction& posted) {
  return "Bereits gebucht: Belegkreis " + posted.range + ", Belegnummer " +
         std::to_string(posted.number) + " (Transaktionscode " + posted.code + ")";
}

std::string PostedRowsDeactivated(int rowCount) {
  const std::string rows = rowCount == 1
                               ? std::string("1 Zeile des Kontoauszugs wurde")
                               : std::to_string(rowCount) + " Zeilen des Kontoauszugs wurden";
  // The verb occurs twice in the sentence, so both places must follow rowCount.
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
      "übernommen werden? Ihre Werte von vor der ersten Übernahme stehen danach in "
      "'settings.ini.bak'.";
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
  // An empty list would take the plural and name no column, so callers pass at least one.
  const bool one = columns.size() == 1;
  return std::string("Die Fallerkennung in den Einstellungen nennt ") +
         (one ? "die Spalte " : "die Spalten ") + names + ", die der Kontoauszug nicht hat. " +
         "Ein Muster mit " + (one ? "dieser Spalte" : "diesen Spalten") +
         " sieht dort nur leere Werte.";
}

// The fee keeps its sign, being net minus gross: a gross of 10000 and a net of 9650 cents give
// -350. The two conversion rows may stand in either order in the statement, so the smaller index
// is named first: sides 5 and 4 read "5. und 6. Zeile".
std::string ConvertedPaymentTip(const ConvertedAmounts& amounts) {
  const std::string& currency = amounts.currency;
  return "Zahlung in " + currency + ": Brutto " + Cents(amounts.foreignGross) + " " + currency +
         ", Gebühr " + Cents(amounts.foreignFee) + " " + currency + ", Kurs " +
         ConversionRateText(amounts) + " EUR je " + currency +
         ". Gebucht werden die Euro-Beträge der Umrechnung von PayPal (" +
         std::to_string(std::min(amounts.foreignSide, amounts.euroSide) + 1) + ". und " +
         std::to_string(std::max(amounts.foreignSide, amounts.euroSide) + 1) + ". Zeile).";
}

std::string LinkedRowTip(LinkRole role, int partnerRow, std::string_view partnerCode) {
  const std::string partner = RowAndCode(partnerRow, partnerCode);
  switch (role) {
    case LinkRole::Conversion:
      return "Währungsumrechnung zur Zahlung der " + partner +
             ": wird mit dieser Zahlung in Euro gebucht.";
    case LinkRole::HoldReleased:
      return "Einbehaltung und Freigabe heben sich auf, zusammen mit der " + partner +
             ": beide Zeilen werden nicht gebucht.";
    case LinkRole::Reversed:
      return "Umbuchung und Rückbuchung heben sich auf, zusammen mit der " + partner +
             ": beide Zeilen werden nicht gebucht.";
    // "diese Zeile" means the parent row named just before it, not the item that carries the tip.
    case LinkRole::CartItem:
      return "Artikel des Warenkorbs der " + partner + ": gebucht wird nur diese Zeile.";
    // These roles have no text here; RowEventTip deals with them before it calls this function.
    case LinkRole::None:
    case LinkRole::ConvertedPayment:
    case LinkRole::ReachesPast:
      break;
  }
  return {};
}

std::string EventReachesPastTip(std::string_view eventCode) {
  return "Gehört zum Vorgang mit Transaktionscode " + std::string(eventCode) +
         ", der nicht in diesem Kontoauszug steht (vor seiner ersten oder nach seiner letzten "
         "Zeile): die Zeile wird für sich behandelt.";
}

// The order of the checks matters: LinkedRowTip returns an empty text for a converted payment, so
// its amounts are looked up first.
std::string RowEventTip(const LinkedRows& links, const StatementTable& statement, int row) {
  if (const ConvertedAmounts* converted = links.Converted(row)) {
    return ConvertedPaymentTip(*converted);
  }
  const RowLink link = links.Of(row);
  if (link.role == LinkRole::None) return {};
  // Such a row has partner -1, which LinkedRowTip would show as "0. Zeile", so it must leave here.
  // Its link cell holds the only trace of the event.
  if (link.role == LinkRole::ReachesPast) {
    return EventReachesPastTip(StatementField(statement, links.LinkColumn(), row));
  }
  return LinkedRowTip(link.role, link.partner,
                      StatementField(statement, links.CodeColumn(), link.partner));
}

}  // namespace import_text
