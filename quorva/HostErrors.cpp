/*
 * Builds the German text for a refusal from its number, line and field. ErrorText answers the
 * numbers that concern a whole call or an account itself, hands the debtor numbers to DebtorReason
 * and passes the rest to FieldReason, whose text it prefixes with the booking line. The functions
 * keep no state, and an empty string from FieldReason is how ErrorText learns that a number is
 * unknown.
 */
#include "HostErrors.h"

#include "contract/HostLimits.h"

namespace host_errors {
namespace {

// What text_checks::FindForbiddenChar refuses.
constexpr const char* kForbiddenCharReason =
    " enthält ein unzulässiges Zeichen (ein Steuerzeichen, auch eines der Schreibrichtung, einen "
    "Zeilen- oder Absatztrenner, ein Nichtzeichen oder kein gültiges UTF-8).";

// A head line of PostBatch that is not the posted row it stands for.
std::string HeadLineReason(int field) {
  const std::string rule =
      " Die Kopfzeilen einer Buchungseinstellung tragen deren Belegkreis und, der Reihe nach, "
      "deren erste Belegnummer und jede folgende. Es wurde nichts eingestellt.";
  if (field == 3) return "Feld 3 nennt nicht den Belegkreis der Buchungseinstellung." + rule;
  if (field == 4)
    return "Feld 4 enthält nicht die Belegnummer, die dieser Kopfzeile zusteht." + rule;
  // Reached when the field is not known, as when GetErrorText has nothing but the number 304 and
  // passes field 0.
  return "Belegkreis oder Belegnummer einer Kopfzeile passen nicht zur Buchungseinstellung." + rule;
}

// Field 0 means the place is not known, which changes the wording where the fault can sit in
// several fields; the cases tied to one field name it regardless. For example, 103 with field 2
// begins "Feld 2 enthält", with field 0 "Ein Feld enthält".
std::string FieldReason(std::int16_t number, int field) {
  const std::string f = field > 0 ? std::to_string(field) : std::string();
  const std::string which = field > 0 ? "Feld " + f : "Ein Feld";
  switch (number) {
    case kFieldCount:
      return "Die Zeile hat nicht genau zwölf durch \";\" getrennte Felder.";
    case kQuoting:
      return which +
             " ist nicht wie vorgeschrieben in Anführungszeichen gesetzt "
             "(Felder 3, 5, 10, 11 und 12 in \"\", alle anderen ohne).";
    case kDate:
      return which + " enthält kein gültiges Datum der Form TT.MM.JJJJ.";
    case kUnknownRange:
      return "Der Belegkreis in Feld 3 existiert nicht.";
    case kDocumentNumber:
      return "Feld 4 enthält keine gültige Belegnummer.";
    case kAmount:
      return "Feld 6 enthält keinen gültigen Betrag (Form 1.234,56).";
    case kUnknownAccount:
      // The phrase follows "in" and needs the dative, so `which` with its "Ein Feld" does not fit
      // here.
      return "Das Konto in " + (field > 0 ? "Feld " + f : std::string("einem Feld")) +
             " existiert nicht.";
    case kHeadLineNumbering:
      return HeadLineReason(field);
    case kTaxKey:
      return "Feld 9 enthält keinen gültigen Steuerschlüssel.";
    case kCurrency:
      return "Feld 12 enthält nicht die Währung \"EUR\".";
    case kSplitWithoutSale:
      return "Die Splitzeile folgt nicht auf die Kopfzeile eines Verkaufs (Habenkonto 0).";
    case kSplitFields:
      return "In einer Splitzeile müssen die Felder 1, 2, 4 und 7 leer sein und Feld 3 \"\" "
             "lauten.";
    case kEmptyLine:
      return "Die Zeile ist leer.";
    case kForbiddenChar:
      return which + kForbiddenCharReason;
    case kFieldTooLong:
      return which + " ist länger als " + std::to_string(host_limits::kMaxTextBytes) + " Bytes.";
    default:
      return {};
  }
}

// A refusal of CreateDebtor names the argument, counted from 1 as in the call.
std::string DebtorReason(std::int16_t number, int argument) {
  const std::string which = argument > 0
                                ? "Argument " + std::to_string(argument) + " der Debitorenanlage"
                                : std::string("Ein Argument der Debitorenanlage");
  switch (number) {
    case kDebtorForbiddenChar:
      return which + kForbiddenCharReason;
    case kDebtorTextTooLong:
      return which + " ist länger als " + std::to_string(host_limits::kMaxTextBytes) + " Bytes.";
    case kDebtorNumberOutOfRange:
      return which +
             " liegt außerhalb des erlaubten Bereichs (Postleitzahl in Deutschland höchstens "
             "fünf-, sonst höchstens neunstellig; Tage nicht negativ; Skonto 0 bis 100,00 %; "
             "Kennzeichen 0 oder 1).";
    default:
      // ErrorText does not get here, because it passes on just the three numbers above.
      return {};
  }
}

}  // namespace

std::string ErrorText(const Refusal& refusal) {
  switch (refusal.number) {
    case kNoAccount:
      return "Das Konto existiert nicht.";
    case kDebtorDesignation:
      return "Die Bezeichnung des Debitors fehlt.";
    case kDebtorNumbersExhausted:
      return "Es ist keine freie Kontonummer für einen Debitor mehr vorhanden.";
    case kRangeMoved:
      return "Der Belegkreis ist inzwischen weitergezählt worden: Eine andere "
             "Buchungseinstellung ist zuvorgekommen. Es wurde nichts eingestellt. Bitte starten "
             "Sie die Buchungseinstellung erneut.";
    case kPostingCount:
      return "Die Zahl der Buchungen passt nicht zu den Buchungszeilen, zu den Transaktionscodes "
             "oder zum Belegkreis. Es wurde nichts eingestellt.";
    case kTransactionCode:
      return (refusal.line > 0
                  ? "Der Transaktionscode der " + std::to_string(refusal.line) + ". gebuchten Zeile"
                  : std::string("Ein Transaktionscode")) +
             " ist länger als " + std::to_string(host_limits::kMaxTextBytes) +
             " Bytes oder enthält ein unzulässiges Zeichen. Es wurde nichts eingestellt.";
    case kBatchTooLarge:
      return "Der Buchungstext ist größer als " + std::to_string(host_limits::kMaxBatchBytes) +
             " Bytes und wurde nicht angenommen.";
    case kBatchFile:
      return "Die übergebene Datei mit den Buchungszeilen ließ sich nicht lesen. Es wurde nichts "
             "eingestellt.";
    case kDebtorForbiddenChar:
    case kDebtorTextTooLong:
    case kDebtorNumberOutOfRange:
      // The field of these three numbers is an argument position of CreateDebtor; FieldReason
      // would take it for a field of a booking line.
      return DebtorReason(refusal.number, refusal.field);
    default:
      break;
  }
  const std::string reason = FieldReason(refusal.number, refusal.field);
  // Number 0, which the operations return on success, ends here too and reads "Unbekannte
  // Fehlernummer 0."
  if (reason.empty()) return "Unbekannte Fehlernummer " + std::to_string(refusal.number) + ".";
  // The refusal {106, 3, 6} becomes "Fehler in Buchungszeile 3: Feld 6 enthält keinen gültigen
  // Betrag (Form 1.234,56)."
  const std::string where = refusal.line > 0
                                ? "Fehler in Buchungszeile " + std::to_string(refusal.line)
                                : std::string("Fehler in einer Buchungszeile");
  return where + ": " + reason;
}

}  // namespace host_errors
