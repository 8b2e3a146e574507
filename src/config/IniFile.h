#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// An INI file with the behaviour of the classic private-profile functions: section and key names
// match ignoring A-Z case; names and values come back trimmed of the white space those functions
// trim (TrimProfileSpace) and values of one pair of enclosing ' or "; a write replaces a value in
// place, adds a missing key at the end of its section and a missing section at the end of the
// file, and leaves every other line as it was, byte for byte. Users edit these files by hand, so
// reading forgives mixed encodings: a byte-order mark is dropped, well-formed UTF-8 reads as
// UTF-8 and every other byte as Windows-1252. What a write changes is written in UTF-8,
// atomically.
class IniFile {
 public:
  // A missing or unreadable file gives an empty document.
  static IniFile Load(const std::filesystem::path& path);
  // bytes: the file's content as stored (UTF-8 with or without a byte-order mark, 8-bit, or both).
  static IniFile Parse(std::string_view bytes);

  // Whether the bytes read back as the text they were meant to be. Text holds no NUL and no other
  // control character than the white space around names and values (tab, line feed, vertical
  // tab, form feed, carriage return, Ctrl-Z): random bytes, a binary file or a UTF-16 file are
  // not text, and their decoding is only a guess. A stray 8-bit character is text.
  bool IsText() const { return isText_; }
  // Whether a write may change this file when it is to hold one of sections: empty when it may
  // (text with one of them, or nothing but blank lines: nothing to lose); else why not:
  // illegal_byte_sequence when it is not text, ConfigFault::ForeignText when it is text without
  // any of them, some other file.
  std::error_code CheckHoldsOneOf(std::span<const std::string_view> sections) const;

  // The value, or nothing when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Value cut to maxChars code points, or the default (cut likewise) when missing.
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback,
                  std::size_t maxChars) const;
  // False, and nothing changed, when the value holds a line break or a name would not read back
  // as itself (a key with '=' or starting with ';' or '[', a section with ']').
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool HasSection(std::string_view section) const;
  // Every key line of the section as (key, value), in file order, values trimmed and unquoted.
  std::vector<std::pair<std::string, std::string>> SectionEntries(std::string_view section) const;

  // The file's bytes: every line no Set has changed as it was read, changed and added lines in
  // UTF-8, and the byte-order mark if the file had one.
  std::string ToText() const;
  // Writes a temporary file beside path and renames it over path.
  bool Save(const std::filesystem::path& path) const;

 private:
  // The lines as read, each with its own line end, so that a write leaves the rest as it was.
  struct Line {
    std::string text;                   // as UTF-8
    std::optional<std::string> stored;  // the bytes in the file when they are not text's
    std::string end;                    // "\n", "\r\n", or "" for a last line without one
    const std::string& Bytes() const { return stored ? *stored : text; }
  };
  // Index of the section's header line, or lines_.size().
  std::size_t FindSection(std::string_view section) const;
  // Index of the key's line in the section that starts at header, or lines_.size().
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  void InsertLine(std::size_t index, std::string text);

  std::vector<Line> lines_;
  std::string newline_ = "\n";  // for added lines: the file's own line end
  bool byteOrderMark_ = false;
  bool isText_ = true;
};

// One read or one write, as the platform functions do them.
std::string ReadIniString(const std::filesystem::path& path, std::string_view section,
                          std::string_view key, std::string_view fallback, std::size_t maxChars);
bool WriteIniString(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, std::string_view value);
// Several keys of one section in one read and one write, in the given order. A value that cannot
// be written (a line break) is skipped and the result is false; the others are written.
bool WriteIniStrings(const std::filesystem::path& path, std::string_view section,
                     const std::vector<std::pair<std::string_view, std::string_view>>& values);

// Whether a file's bytes are text (IniFile::IsText), without parsing them.
bool IsIniText(std::string_view bytes);

// Whether the file at path, followed through a symbolic link, may be written as one holding one
// of ownSections: empty when it may or when there is none; else the system's error of reading
// it, ConfigFault::DanglingLink, or why IniFile::CheckHoldsOneOf refuses it.
std::error_code CheckOwnIniFile(const std::filesystem::path& path,
                                std::span<const std::string_view> ownSections);

// As WriteIniStrings, with the reason when a value was not written: empty when every value was
// written; invalid_argument when a value or name was refused (the others are written); else the
// system's error of reading or replacing the file, or, when ownSections are given, why the file
// is not one to write (IniFile::CheckHoldsOneOf); then nothing is written and the file is as it
// was. Without ownSections any file that can be read is written, as the platform's functions do.
std::error_code TryWriteIniStrings(
    const std::filesystem::path& path, std::string_view section,
    const std::vector<std::pair<std::string_view, std::string_view>>& values,
    std::span<const std::string_view> ownSections = {});

// Buffer sizes of the readers: 1000 and 10000 characters with the terminator.
inline constexpr std::size_t kValueChars = 999;
inline constexpr std::size_t kLongValueChars = 9999;
