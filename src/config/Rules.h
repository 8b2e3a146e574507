#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Screen;

namespace rules {
inline constexpr std::string_view kSection =
    "Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )";
}

class RulesFile {
 public:
  explicit RulesFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // Creates a missing file with the default rules; offers to repair one without rule 1.
  void CheckRulesFile(Screen& screen) const;
  void WriteDefaultRules() const;
  // Entries "NN|line" ("%02d"), in ascending text order, from rule 1 up to the first missing or
  // empty rule. Reads the file once.
  std::vector<std::string> LoadRules() const;
  // The line stored under number, or "".
  std::string ReadRuleLine(int number) const;

  // Command 1024 "Ergänzungsregeln" and command 1028 "Hinweis zu Ergänzungsregeln".
  void OnEditRules(Screen& screen) const;
  static void OnRulesHint(Screen& screen);

 private:
  std::filesystem::path path_;
};
