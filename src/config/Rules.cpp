#include "config/Rules.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <unordered_map>

#include "config/IniFile.h"
#include "kit/Screen.h"
#include "text/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMissingMarker = "###";
constexpr std::string_view kRepairQuestion =
    "Die Ergänzungsregeldatei scheint defekt zu sein.\n\nSoll die Datei repariert werden?";
constexpr std::string_view kOpenFailed = "Fehler beim Öffnen der Datei 'rules.ini'.";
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

void RulesFile::CheckRulesFile(Screen& screen) const {
  std::error_code ec;
  if (!fs::exists(path_, ec)) {
    WriteDefaultRules();
    return;
  }
  std::string first = ReadIniString(path_, rules::kSection, "1", kMissingMarker, kValueChars);
  if (first != kMissingMarker) return;
  MsgAnswer answer = screen.ShowMessage(kRepairQuestion, MsgButtons::YesNo, MsgIcon::Question);
  if (answer == MsgAnswer::Yes) WriteDefaultRules();
}

void RulesFile::WriteDefaultRules() const {
  WriteIniStrings(path_, rules::kSection, {{"1", "kauf|3400|"}, {"2", "verkauf|8400|"}});
}

std::vector<std::string> RulesFile::LoadRules() const {
  // One read of the file; the first line of each key counts, as a single lookup would find it.
  std::unordered_map<std::string, std::string> lines;
  for (auto& [key, value] : IniFile::Load(path_).SectionEntries(rules::kSection)) {
    lines.try_emplace(LowerAZ(key), std::string(CutToCodePoints(value, kValueChars)));
  }
  std::vector<std::string> entries;
  for (int number = 1;; ++number) {
    auto found = lines.find(std::to_string(number));
    if (found == lines.end() || found->second.empty()) break;
    std::string entry = TwoDigits(number) + "|" + found->second;
    // Text order, byte by byte: rule 100 ("100|") sorts between rule 9 ("09|") and rule 10.
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry), std::move(entry));
  }
  return entries;
}

std::string RulesFile::ReadRuleLine(int number) const {
  return ReadIniString(path_, rules::kSection, std::to_string(number), "", kValueChars);
}

void RulesFile::OnEditRules(Screen& screen) const {
  if (!screen.OpenWithDefaultApplication(path_.string())) {
    screen.ShowMessage(kOpenFailed, MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

void RulesFile::OnRulesHint(Screen& screen) {
  screen.ShowMessage(kHint, MsgButtons::Ok, MsgIcon::Exclamation);
}
