/*
 * Parses INI bytes into a list of lines, edits that list in memory and joins it back into bytes.
 * No index is kept: each lookup runs ParseLine over the lines again, so it sees earlier edits at
 * once. A line that was not valid UTF-8 carries its original bytes beside the decoded text, which
 * lets an untouched line go out as it came in. The free functions at the end wrap this into one
 * read, or one read, check, edit and atomic replacement.
 */
#include "config/IniFile.h"

#include <algorithm>

#include "config/ConfigFault.h"
#include "config/TextFile.h"
#include "text/Text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class LineKind { Section, Key, Other };

// The views point into the text given to ParseLine, so they end with that string and must not be
// used after the line is changed.
struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // raw text after '=' (key lines)
};

// "[name]" is a section line, "key=value" a key line; ';' starts a comment, and a line without
// '=' is neither.
ParsedLine ParseLine(std::string_view text) {
  std::string_view trimmed = TrimProfileSpace(text);
  ParsedLine line;
  if (trimmed.starts_with('[')) {
    std::string_view name = trimmed.substr(1);
    // Without a closing bracket find gives npos and the rest of the line is the name: "[abc" reads
    // as section "abc". Text after the bracket is ignored.
    name = name.substr(0, name.find(']'));
    line.kind = LineKind::Section;
    line.name = TrimProfileSpace(name);
    return line;
  }
  // Tested before the search for '=', so that a commented-out ";a=b" is neither found nor
  // overwritten as a key.
  if (trimmed.starts_with(';')) return line;
  // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;
  line.kind = LineKind::Key;
  line.name = TrimProfileSpace(text.substr(0, equals));
  line.value = text.substr(equals + 1);
  return line;
}

// Without surrounding blanks and without one pair of enclosing ' or ".
std::string_view CleanValue(std::string_view raw) {
  std::string_view value = TrimProfileSpace(raw);
  // The length test keeps a lone quote from being taken as both ends of a pair. Blanks inside the
  // quotes survive, since trimming came first.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

bool IsIniText(std::string_view bytes) {
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without the cast.
    if (static_cast<unsigned char>(c) < 0x20 && !IsProfileSpace(c)) return false;
  }
  return true;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::string bytes;
  // A failed read looks the same as an empty file here, so code that writes back reads the bytes
  // itself to tell the two apart.
  if (ReadFileBytes(path, bytes) != FileRead::Ok) return IniFile();
  return Parse(bytes);
}

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile file;
  if (bytes.starts_with(kByteOrderMark)) {
    file.byteOrderMark_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  file.isText_ = IsIniText(bytes);
  // Line by line, so that a stray 8-bit character changes the reading of its own bytes only.
  while (!bytes.empty()) {
    std::size_t feed = bytes.find('\n');
    Line line;
    std::string_view stored;
    if (feed == std::string_view::npos) {
      stored = bytes;
      bytes = {};
    } else {
      // For "a\r\nb" feed is 2: "a" is stored, the end is "\r\n" and "b" remains. The test for
      // feed > 0 protects the index when the line is empty.
      bool crlf = feed > 0 && bytes[feed - 1] == '\r';
      stored = bytes.substr(0, crlf ? feed - 1 : feed);
      line.end = crlf ? "\r\n" : "\n";
      bytes.remove_prefix(feed + 1);
    }
    if (IsValidUtf8(stored)) {
      line.text.assign(stored);
    } else {
      line.text = MixedUtf8Cp1252ToUtf8(stored);
      // Keeps the undecoded bytes for ToText; lookups use only the decoded text.
      line.stored.emplace(stored);
    }
    file.lines_.push_back(std::move(line));
  }
  // The first line decides the line end for added lines, even in a file that mixes them; an empty
  // file or a single unterminated line keeps "\n".
  if (!file.lines_.empty() && !file.lines_.front().end.empty()) {
    file.newline_ = file.lines_.front().end;
  }
  return file;
}

// With duplicate sections the first one counts, for reads and writes alike.
std::size_t IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].text);
    if (line.kind == LineKind::Section && EqualsIgnoreCaseAZ(line.name, section)) return i;
  }
  return lines_.size();
}

// Stops at the next header, so a key of the same name in a later section is not found. The first
// of duplicate keys counts.
std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].text);
    if (line.kind == LineKind::Section) break;
    if (line.kind == LineKind::Key && EqualsIgnoreCaseAZ(line.name, key)) return i;
  }
  return lines_.size();
}

// A key with nothing after '=' gives an empty string, which differs from the nullopt of a missing
// key.
std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  std::size_t header = FindSection(section);
  if (header == lines_.size()) return std::nullopt;
  std::size_t index = FindKey(header, key);
  if (index == lines_.size()) return std::nullopt;
  return std::string(CleanValue(ParseLine(lines_[index].text).value));
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback,
                         std::size_t maxChars) const {
  std::optional<std::string> value = Get(section, key);
  // The fallback stands in only for a missing key; an empty value stays empty.
  std::string_view text = value ? std::string_view(*value) : fallback;
  return std::string(CutToCodePoints(text, maxChars));
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(section) != lines_.size();
}

std::error_code IniFile::CheckHoldsOneOf(std::span<const std::string_view> sections) const {
  if (!isText_) return std::make_error_code(std::errc::illegal_byte_sequence);
  const bool blank = std::all_of(lines_.begin(), lines_.end(), [](const Line& line) {
    return TrimProfileSpace(line.text).empty();
  });
  // An empty list of lines passes as blank too, which lets a new or empty file be written.
  if (blank) return {};
  // All sections in one pass: the file may be large, and not ours at all.
  for (const Line& line : lines_) {
    const ParsedLine parsed = ParseLine(line.text);
    if (parsed.kind != LineKind::Section) continue;
    for (std::string_view section : sections) {
      if (EqualsIgnoreCaseAZ(parsed.name, section)) return {};
    }
  }
  return ConfigFault::ForeignText;
}

std::vector<std::pair<std::string, std::string>> IniFile::SectionEntries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  std::size_t header = FindSection(section);
  // For a missing section header is lines_.size(), so the loop does not run and the result is
  // empty. Duplicate keys are all returned; the caller chooses among them.
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].text);
    if (line.kind == LineKind::Section) break;
    if (line.kind == LineKind::Key) {
      entries.emplace_back(std::string(line.name), std::string(CleanValue(line.value)));
    }
  }
  return entries;
}

// index may be lines_.size() to append. Inserting shifts later indexes and invalidates references
// into lines_, so positions found before must not be reused after it.
void IniFile::InsertLine(std::size_t index, std::string text) {
  // The line before the new one may be the file's last, without a line end of its own. If it
  // ends in a carriage return, a bare line feed would make that part of its line end.
  if (index > 0 && lines_[index - 1].end.empty()) {
    lines_[index - 1].end = lines_[index - 1].Bytes().ends_with('\r') ? "\r\n" : newline_;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                Line{std::move(text), std::nullopt, newline_});
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break would end the line early and turn the rest of the value into a line of its own.
  if (HasLineBreak(value) || HasLineBreak(key) || HasLineBreak(section)) return false;
  // Names that would not read back as themselves.
  if (key.find('=') != std::string_view::npos || TrimProfileSpace(key).empty()) return false;
  // Tested on the trimmed key because ParseLine trims before it looks for these characters.
  if (TrimProfileSpace(key).starts_with('[') || TrimProfileSpace(key).starts_with(';'))
    return false;
  if (section.find(']') != std::string_view::npos) return false;

  // The value is written as given, yet reading trims it and removes one pair of quotes: " x "
  // comes back as "x".
  std::string keyLine = std::string(key) + "=" + std::string(value);
  std::size_t header = FindSection(section);
  if (header == lines_.size()) {
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), std::move(keyLine));
    return true;
  }
  std::size_t index = FindKey(header, key);
  if (index != lines_.size()) {
    // The key as the file spells it stays; only the value changes.
    Line& line = lines_[index];
    // FindKey returns only key lines, so the '=' is there. Setting y turns "Name = x" into "Name
    // =y"; the line end is held apart and stays.
    line.text.replace(line.text.find('=') + 1, std::string::npos, value);
    // Bytes() prefers the stored bytes, so keeping them would write the old value again.
    line.stored.reset();
    return true;
  }
  // Starting at the header puts the first key of an empty section right below it. With the header
  // at 0, keys at 1 and 2 and a blank line at 3, the new key goes in at 3, before the blank line.
  std::size_t lastKey = header;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].text);
    if (line.kind == LineKind::Section) break;
    if (line.kind == LineKind::Key) lastKey = i;
  }
  InsertLine(lastKey + 1, std::move(keyLine));
  return true;
}

// Without edits this gives back exactly the bytes parsed, which TryWriteIniStrings relies on to
// detect that nothing changed.
std::string IniFile::ToText() const {
  std::string text;
  if (byteOrderMark_) text += kByteOrderMark;
  for (const Line& line : lines_) {
    text += line.Bytes();
    text += line.end;
  }
  return text;
}

bool IniFile::Save(const std::filesystem::path& path) const {
  return ReplaceFileAtomically(path, ToText());
}

std::string ReadIniString(const std::filesystem::path& path, std::string_view section,
                          std::string_view key, std::string_view fallback, std::size_t maxChars) {
  return IniFile::Load(path).Get(section, key, fallback, maxChars);
}

bool WriteIniString(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, std::string_view value) {
  return WriteIniStrings(path, section, {{key, value}});
}

bool WriteIniStrings(const std::filesystem::path& path, std::string_view section,
                     const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  // An empty error code converts to false, hence the negation.
  return !TryWriteIniStrings(path, section, values);
}

std::error_code CheckOwnIniFile(const std::filesystem::path& path,
                                std::span<const std::string_view> ownSections) {
  std::string bytes;
  std::error_code error;
  if (ReadFileBytes(path, bytes, error) == FileRead::Unreadable) return error;
  return IniFile::Parse(bytes).CheckHoldsOneOf(ownSections);
}

std::error_code TryWriteIniStrings(
    const std::filesystem::path& path, std::string_view section,
    const std::vector<std::pair<std::string_view, std::string_view>>& values,
    std::span<const std::string_view> ownSections) {
  std::string bytes;
  std::error_code error;
  FileRead read = ReadFileBytes(path, bytes, error);
  // A file that exists but cannot be read would otherwise be replaced by these keys alone.
  if (read == FileRead::Unreadable) return error;
  IniFile file = IniFile::Parse(bytes);
  // A file misread, or another file in this one's place, would keep the keys for good.
  if (!ownSections.empty()) {
    if (std::error_code notOurs = file.CheckHoldsOneOf(ownSections)) return notOurs;
  }
  // If one of three values is refused, any is true and all is false: the other two are written and
  // the result is still invalid_argument. An empty list leaves any false and writes nothing.
  bool all = true;
  bool any = false;
  for (const auto& [key, value] : values) {
    bool set = file.Set(section, key, value);
    all = all && set;
    any = any || set;
  }
  const std::error_code refused = std::make_error_code(std::errc::invalid_argument);
  if (!any) return refused;
  std::string text = file.ToText();
  // Setting values the file already holds leaves it in place instead of replacing it with an
  // identical copy.
  bool unchanged = read == FileRead::Ok && text == bytes;
  if (!unchanged && !ReplaceFileAtomically(path, text, error)) return error;
  return all ? std::error_code() : refused;
}
