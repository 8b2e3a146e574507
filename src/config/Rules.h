#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rules {
inline constexpr std::string_view kSection =
    "Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )";
}

class RulesFile {
 public:
  explicit RulesFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // Writes the default rules when no file exists; true when it did.
  bool CreateIfMissing() const;
  // Whether the file holds a rule 1; without it the file counts as broken.
  bool HasRuleOne() const;
  void WriteDefaultRules() const;
  // Entries "NN|line" ("%02d"), in ascending text order, from rule 1 up to the first missing or
  // empty rule. Reads the file once.
  std::vector<std::string> LoadRules() const;
  // The line stored under number, or "".
  std::string ReadRuleLine(int number) const;

 private:
  std::filesystem::path path_;
};
