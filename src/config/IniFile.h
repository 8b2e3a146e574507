#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// An INI file with the behaviour of the classic private-profile functions: section and key names
// match ignoring A-Z case; values come back trimmed of blanks and of one pair of enclosing ' or ";
// a write replaces a value in place, adds a missing key at the end of its section and a missing
// section at the end of the file, and leaves every other line as it was. Files are written in
// UTF-8, atomically; a file that is not valid UTF-8 is read as Windows-1252.
class IniFile {
 public:
  // A missing or unreadable file gives an empty document.
  static IniFile Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view text);

  // The value, or nothing when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Value cut to maxChars code points, or the default (cut likewise) when missing.
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback,
                  std::size_t maxChars) const;
  // False, and nothing changed, when the value holds a line break.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool HasSection(std::string_view section) const;

  std::string ToText() const;
  // Writes a temporary file beside path and renames it over path.
  bool Save(const std::filesystem::path& path) const;

 private:
  // The representation is IniFile.cpp's business: the lines as read, so a write keeps the rest.
};

// One read or one write, as the platform functions do them.
std::string ReadIniString(const std::filesystem::path& path, std::string_view section,
                          std::string_view key, std::string_view fallback, std::size_t maxChars);
bool WriteIniString(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, std::string_view value);

// Buffer sizes of the readers: 1000 and 10000 characters with the terminator.
inline constexpr std::size_t kValueChars = 999;
inline constexpr std::size_t kLongValueChars = 9999;
