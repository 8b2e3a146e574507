#pragma once

class RulesFile;
class Screen;

// At start-up: creates a missing rules file with the default rules, and offers to repair one
// without rule 1.
void CheckRulesFile(const RulesFile& rules, Screen& screen);
// Command 1024 "Ergänzungsregeln": the rules file in the desktop's editor.
void OnEditRules(const RulesFile& rules, Screen& screen);
// Command 1028 "Hinweis zu Ergänzungsregeln".
void OnRulesHint(Screen& screen);
