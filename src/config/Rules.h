#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rules {
inline constexpr std::string_view kSection =
    "Ihre Ergänzungsregeln (Beispiel alle Erlöse auf Konto 8400: 1=verkauf|8400| )";
}

class RulesFile {
 public:
  explicit RulesFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // Writes the default rules when no file exists; true when it did. A symbolic link to nothing
  // is not written through.
  bool CreateIfMissing() const;
  // Whether the file holds a rule 1; without it the file counts as broken.
  bool HasRuleOne() const;
  // Writes rules 1 and 2 into the file, or a new one: empty when they were written; else why
  // not (CheckReadable), and the file is as it was.
  std::error_code WriteDefaultRules() const;
  // Whether the file may be written, followed through a symbolic link: empty when it reads as a
  // rules file, is empty or is missing; else why not: the system's error of the read,
  // illegal_byte_sequence when it is not text, ConfigFault::ForeignText when it is text without
  // the rules section, ConfigFault::DanglingLink for a symbolic link to nothing.
  std::error_code CheckReadable() const;
  // Entries "NN|line" ("%02d"), in ascending text order, from rule 1 up to the first missing or
  // empty rule. Reads the file once.
  std::vector<std::string> LoadRules() const;
  // The line stored under number, or "".
  std::string ReadRuleLine(int number) const;

 private:
  std::filesystem::path path_;
};
