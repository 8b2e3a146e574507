/*
 * Looks after the rules file from the user's side: a check that can create or repair it, a command
 * that opens it and a command that explains its format. The file object does the reading and
 * writing, while the screen carries the questions and messages.
 */
#include "app/RulesCommands.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "config/FileFaultText.h"
#include "config/Rules.h"
#include "kit/Screen.h"

namespace {

constexpr std::string_view kRepairQuestion =
    "Die Ergänzungsregeldatei scheint defekt zu sein.\n\nSoll die Datei repariert werden?";
constexpr std::string_view kUnreadable = "Die Datei 'rules.ini' kann nicht gelesen werden: ";
constexpr std::string_view kUnreadableConsequence =
    "\n\nSie wird nicht verändert; Ergänzungsregeln aus ihr gelten nicht.";
constexpr std::string_view kOpenFailed = "Fehler beim Öffnen der Datei 'rules.ini'.";
// In the pattern shown here an empty text after the last bar sets no condition, as in
// 1=verkauf|8400|, while 2=kauf|3400|Leuchtmittel asks for that word in the booking text.
constexpr std::string_view kHint =
    "Die Regeln werden der Regelnummer nach abgearbeitet. Es dürfen keine Lücken vorkommen. Es "
    "werden die voreingestellten Steuersätze der Konten verwandt.\n\nEine Ergänzungsregel ist wie "
    "folgt aufgebaut:\n<Regelnummer>=<kauf oder verkauf>|<Kontonummer>|<Text, der im "
    "Buchunngstext vorkommen muss.>\n\n1. Beispiel:\n1=verkauf|8400|\n\nDieses Beispiel ersetzt "
    "die fehlenden Konten bei Verkäufen mit dem Konto 8400. Da kein Text angegeben wurde, trifft "
    "diese Regel für alle Käufe zu.\n\n\n2. Beispiel:\n2=kauf|3400|Leuchtmittel\n\nDieses "
    "Beispiel ersetzt die fehlenden Konten bei Käufen mit dem Konto 3400, wenn im Buchungstext "
    "das Wort 'Leuchtmittel' vorkommt.";

}  // namespace

void CheckRulesFile(const RulesFile& rules, Screen& screen) {
  // The order matters: a file just created is done with, and only one that was not created is
  // searched for rule 1.
  if (rules.CreateIfMissing() || rules.HasRuleOne()) return;
  // A file the program may not write is not offered for repair: why is said instead.
  if (const std::error_code why = rules.CheckReadable()) {
    screen.ShowMessage(
        std::string(kUnreadable) + FileFaultReason(why) + std::string(kUnreadableConsequence),
        MsgButtons::Ok);
    return;
  }
  // A file that could not be made (its folder is missing) has nothing to repair.
  std::error_code missing;
  // The error_code overload keeps exists from throwing; a failed query also gives false and so
  // ends the check without a question.
  if (!std::filesystem::exists(rules.Path(), missing)) return;
  MsgAnswer answer = screen.ShowMessage(kRepairQuestion, MsgButtons::YesNo, MsgIcon::Question);
  // Repair replaces the content with the default rules, so it needs an explicit yes.
  if (answer == MsgAnswer::Yes) rules.WriteDefaultRules();
}

void OnEditRules(const RulesFile& rules, Screen& screen) {
  if (!screen.OpenWithDefaultApplication(rules.Path().string())) {
    screen.ShowMessage(kOpenFailed, MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

void OnRulesHint(Screen& screen) {
  screen.ShowMessage(kHint, MsgButtons::Ok, MsgIcon::Exclamation);
}
