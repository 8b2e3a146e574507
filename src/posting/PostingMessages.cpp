/*
 * Composes the German texts for what stops or questions a posting run. The functions keep no
 * state: they join fixed sentence parts with the row numbers, years, sizes or host texts they are
 * given, and callers pass row numbers already counted from 1. The messages about an account role
 * or a record text pick their nouns through the helpers in the inner namespace, whose words must
 * fit the grammar of the sentence around them.
 */
#include "posting/PostingMessages.h"

namespace posting_text {

namespace {

// An std::int16_t error number widens to int here and so prints as digits; there is no grouping,
// so 12345 stays "12345".
std::string Number(int value) {
  return std::to_string(value);
}

// The name follows "für das " in AccountInfoFailed, so a new role needs a neuter noun.
std::string_view AccountName(AccountRole role) {
  switch (role) {
    case AccountRole::Debit:
      return "Sollkonto";
    case AccountRole::Credit:
      return "Habenkonto";
    case AccountRole::Fee:
      return "Gebührenkonto";
  }
  return {};
}

struct TextNames {
  std::string_view subject;  // starts the message
  std::string_view remedy;   // ends it
};

// The views point at string literals, so they stay valid after the return.
TextNames NamesOf(RecordText which) {
  switch (which) {
    case RecordText::Range:
      return {"Der Belegkreis", "Bitte wählen Sie einen anderen Belegkreis."};
    case RecordText::BookingText:
      return {"Der Buchungstext", "Bitte korrigieren Sie den Buchungstext in der Tabelle."};
    case RecordText::SplitRevenueText:
      return {"Der Split-Buchungstext für die Erlöse",
              "Bitte korrigieren Sie die Einstellung \"Buchungstext Split-Erlöse\"."};
    case RecordText::SplitFeeText:
      return {"Der Split-Buchungstext für die Gebühren",
              "Bitte korrigieren Sie die Einstellung \"Buchungstext Split-Gebühren\"."};
  }
  return {};
}

}  // namespace

std::string InvalidRow(int rowNumber) {
  return "Die " + Number(rowNumber) +
         ". Zeile ist ungültig. Bitte korrigieren oder deaktivieren Sie diese Zeile";
}

std::string ForeignCurrency(std::string_view currency, int rowNumber) {
  std::string text = "Die " + Number(rowNumber) + ". Zeile lautet auf die Währung '";
  text.append(currency);
  return text +
         "'. Es können nur Buchungen in EUR eingestellt werden. Bitte deaktivieren Sie diese "
         "Zeile und buchen Sie sie von Hand.";
}

std::string UnknownAccount(std::string_view accountText, int rowNumber) {
  std::string text = "Das Konto '";
  text.append(accountText);
  return text + "' in der " + Number(rowNumber) + ". Zeile existiert nicht!";
}

// Three ints in a row: the compiler would not notice a swapped pair, so callers must keep to
// booking year, row year, row number.
std::string YearMismatch(int bookingYear, int rowYear, int rowNumber) {
  return "Buchungsjahr im Buchhaltungsprogramm '" + Number(bookingYear) +
         "' stimmt nicht mit dem Jahr der Buchung '" + Number(rowYear) + "' in der " +
         Number(rowNumber) + ". Zeile  überein!";
}

std::string BatchRefused(std::int16_t errorNumber, std::string_view hostText) {
  std::string text =
      "Buchungseinstellung gescheitert.\nFehlernummer " + Number(errorNumber) + "\n\n(";
  text.append(hostText);
  return text + ")";
}

std::string BatchTooLarge(std::size_t bytes, std::size_t maxBytes) {
  // std::to_string directly, since Number takes an int and a std::size_t could be cut short.
  return "Die Buchungen der aktiven Zeilen sind zusammen " + std::to_string(bytes) +
         " Bytes groß; das Buchhaltungsprogramm nimmt höchstens " + std::to_string(maxBytes) +
         " Bytes in einer Buchungseinstellung an. Es wurde nichts eingestellt.\n\nBitte stellen "
         "Sie die Zeilen in mehreren Teilen ein: Entfernen Sie dazu bei einem Teil der Zeilen "
         "das Häkchen \"Aktiv\".";
}

std::string RepostQuestion(int rowNumber, const PostedTransaction& posted, int otherRows) {
  std::string text = "Die " + Number(rowNumber) + ". Zeile wurde bereits gebucht (Belegkreis " +
                     posted.range + ", Belegnummer " + Number(posted.number) +
                     ", Transaktionscode " + posted.code + ")";
  // Singular and plural differ, and 0 adds nothing: with three rows found, ConfirmRepost passes 2
  // and the text says "ebenso 2 weitere aktive Zeilen".
  if (otherRows == 1) text += ", ebenso 1 weitere aktive Zeile";
  if (otherRows > 1) text += ", ebenso " + Number(otherRows) + " weitere aktive Zeilen";
  return text + ".\n\nSollen bereits gebuchte Zeilen erneut gebucht werden?";
}

std::string AccountInfoFailed(AccountRole role, int rowNumber) {
  std::string text = "Fehler beim Abrufen der Kontoinformationen für das ";
  text.append(AccountName(role));
  return text + " in Zeile " + Number(rowNumber) + "!";
}

std::string IncompatibleTaxKeys(int rowNumber) {
  return "Die Konten in Zeile " + Number(rowNumber) + " haben unvereinbare Steuerschlüssel!";
}

std::string SaleDebitHasTaxKey(int rowNumber) {
  return "Das Sollkonto in Zeile " + Number(rowNumber) + " darf kein Steuersatz haben!";
}

// found must name a finding: UnsafeChar::None would fall into the default branch and be reported
// as a character the host does not accept. For a quote in the booking text of row 3 the sentence
// starts "Der Buchungstext in Zeile 3 enthält ein Anführungszeichen".
std::string UnsafeText(RecordText which, UnsafeChar found, int rowNumber) {
  TextNames names = NamesOf(which);
  std::string text(names.subject);
  text += " in Zeile " + Number(rowNumber) + " enthält ";
  switch (found) {
    case UnsafeChar::Quote:
      text += "ein Anführungszeichen (\")";
      break;
    case UnsafeChar::Control:
      text += "ein Steuerzeichen (zum Beispiel einen Zeilenumbruch oder Tabulator)";
      break;
    default:
      text +=
          "ein Zeichen, das das Buchhaltungsprogramm nicht annimmt (ein Steuerzeichen, einen "
          "Zeilen- oder Absatztrenner, ein Nichtzeichen oder kein gültiges UTF-8)";
      break;
  }
  text += " und kann nicht an das Buchhaltungsprogramm übergeben werden. ";
  text.append(names.remedy);
  return text;
}

}  // namespace posting_text
