/*
 * Makes the German sentences the command line prints about a run's outcome, its interruption and
 * its settings. The functions only build strings from their arguments; printing is left to the
 * caller. The texts for an unknown outcome end in the same advice on where to look, so that nobody
 * posts a batch a second time without checking. InstallInterruptHandler fetches the two
 * interruption texts in advance, since its signal handler may only write finished bytes.
 */
#include "cli/TerminalTexts.h"

#include "config/FileFaultText.h"
#include "host/Host.h"

namespace terminal_text {

namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Only 1 takes the singular: 0 gives "0 Zeilen". Callers choose their verbs by the same test, so
// that number and verb agree.
std::string RowsText(int rows) {
  return rows == 1 ? "1 Zeile" : std::to_string(rows) + " Zeilen";
}

// Has no full stop of its own: it is set after a semicolon in one message and inside brackets in
// another.
constexpr const char* kCheckNamesThem =
    "brisolux-cli check KONTOAUSZUG nennt Belegkreis und Belegnummer";

// Where to look whether a batch whose hand-over ended without an answer was stored.
constexpr const char* kHowToLook =
    "brisolux-cli check KONTOAUSZUG nennt die bereits gebuchten Zeilen, quorva show batches "
    "BÜCHER die eingestellten Stapel (der jüngste zuletzt).";

}  // namespace

// One row reads "1 Zeile ... ist ... wurde", three read "3 Zeilen ... sind ... wurden".
std::string RowsAlreadyPosted(int rows) {
  return RowsText(rows) + " des Kontoauszugs " + (rows == 1 ? "ist" : "sind") +
         " bereits gebucht (das Buchhaltungsprogramm kennt den Transaktionscode) und " +
         (rows == 1 ? "wurde" : "wurden") + " übergangen; " + kCheckNamesThem + ".";
}

std::string NothingPosted(NothingToPost why, int alreadyPosted, bool dryRun) {
  std::string line = dryRun ? "Nichts zu buchen: " : "Nichts gebucht: ";
  // Tested before the count, because declined rows are booked already too: the reader has to learn
  // of --yes here, not that no row was left.
  if (why == NothingToPost::RepostDeclined) {
    return line + "Bereits gebuchte Zeilen werden nicht erneut gebucht (--yes bucht sie erneut).";
  }
  // Rows booked earlier explain why nothing is left, so they are named; with a count of 0 the
  // statement itself had no active row to post.
  if (alreadyPosted > 0) {
    return line + "Keine aktive Zeile ist zu buchen; " + RowsText(alreadyPosted) +
           (alreadyPosted == 1 ? " ist" : " sind") + " bereits gebucht (" + kCheckNamesThem + ").";
  }
  return line + "Der Kontoauszug hat keine aktive Zeile, die zu buchen ist.";
}

std::string HostGone(bool outcomeUnknown) {
  std::string text =
      "Das Buchhaltungsprogramm antwortet nicht mehr: Es wurde beendet, die Verbindung zu ihm "
      "ist abgebrochen, oder es hat nicht innerhalb der Wartezeit geantwortet (--timeout).";
  // Added only when the caller says that a batch may have reached the host. In other cases the
  // advice to look first would suggest a booking that cannot exist.
  if (outcomeUnknown) {
    text +=
        "\nOb es die Buchungen noch eingestellt hat, ist nicht bekannt. Bitte vor einem "
        "erneuten post nachsehen, sobald es wieder antwortet: ";
    text += kHowToLook;
  }
  return text;
}

// Can state flatly that nothing was booked, so this text must be shown only while
// InterruptNotice::NothingPosted holds.
std::string InterruptedBeforeHandOver() {
  return "Abgebrochen vor der Übergabe an das Buchhaltungsprogramm: Es wurde nichts gebucht.";
}

std::string InterruptedDuringHandOver() {
  // The first part is made a std::string because two character pointers cannot be joined with +.
  return std::string(
             "Abgebrochen während der Übergabe an das Buchhaltungsprogramm: Ob es die Buchungen "
             "eingestellt hat, ist nicht bekannt. Bitte vor einem erneuten post nachsehen: ") +
         kHowToLook;
}

std::string OutOfMemory(bool outcomeUnknown) {
  std::string text =
      "Nicht genug Arbeitsspeicher: brisolux-cli bricht ab (ein Limit wie ulimit -v lässt zu "
      "wenig Adressraum, oder der Rechner hat zu wenig Speicher frei).";
  // The same warning as in HostGone, but carried on in the same paragraph, hence the blanks around
  // its sentences.
  if (outcomeUnknown) {
    text += " Ob das Buchhaltungsprogramm die Buchungen noch eingestellt hat, ist nicht bekannt. ";
    text += "Bitte vor einem erneuten post nachsehen: ";
    text += kHowToLook;
  }
  return text;
}

std::string NoBusThread(const std::string& reason) {
  return "Der Thread für die Verbindung zum Sitzungsbus kann nicht gestartet werden (" + reason +
         "): Ein Limit wie ulimit -v lässt zu wenig Adressraum für seinen Stack, oder ulimit -u "
         "erlaubt keinen weiteren.";
}

// Tells which range is used when none was named, so that a choice made in the window does not take
// effect unnoticed.
std::string SavedRangeTaken(const std::string& range) {
  return "Belegkreis " + Quoted(range) + " (der zuletzt im Fenster gewählte).";
}

std::string NoRange() {
  return "Kein Belegkreis: Bitte mit --range NAME angeben (im Fenster wurde noch keiner "
         "gewählt und gespeichert).";
}

std::string UnknownRange(const std::string& range, bool saved) {
  std::string text = saved ? "Den zuletzt im Fenster gewählten Belegkreis " : "Den Belegkreis ";
  text += Quoted(range) + " gibt es im Buchhaltungsprogramm nicht.";
  // Someone who gave the name on the command line knows the option already; only a saved choice
  // needs the pointer to it.
  if (saved) text += " Bitte mit --range NAME einen angeben.";
  return text;
}

std::string RulesWithoutRuleOne(const std::filesystem::path& rules) {
  return "Die Regeldatei " + Quoted(rules.string()) +
         " hat keine Regel 1 und gilt als defekt: Ihre Ergänzungsregeln gelten nicht. "
         "brisolux-cli ändert sie nicht; das Fenster bietet beim Start an, sie zu reparieren.";
}

std::string RulesUnreadable(const std::filesystem::path& rules, std::error_code why) {
  // No full stop is added after the reason, and another sentence follows: the text from
  // FileFaultReason has to end its own.
  return "Die Regeldatei " + Quoted(rules.string()) +
         " kann nicht gelesen werden: " + FileFaultReason(why) +
         " Ihre Ergänzungsregeln gelten nicht.";
}

// Ends with the reason, whereas the rules message goes on to say what no longer applies.
std::string SettingsUnreadable(const std::filesystem::path& settings, std::error_code why) {
  return "Die Einstellungsdatei " + Quoted(settings.string()) +
         " kann nicht gelesen werden: " + FileFaultReason(why);
}

}  // namespace terminal_text
