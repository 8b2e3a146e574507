#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// Texts in the forms the command line writes: JSON strings, CSV fields, aligned columns. Texts
// are UTF-8; widths count code points.

// text as a JSON string literal, quotation marks included. A byte that is not part of a UTF-8
// character (a file name may hold one) is written as U+FFFD, so the literal is always UTF-8.
std::string JsonString(std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);
// Appends text as one CSV field (RFC 4180): quoted when it holds a comma, a quotation mark or a
// line break, with quotation marks doubled.
void AppendCsvField(std::string& out, std::string_view text);
// text with each control character shown rather than obeyed by a terminal: C0 controls and DEL
// as \xNN, C1 controls (U+0080 to U+009F) as \u00NN. text itself when it holds none; otherwise
// the escaped text, made into made.
std::string_view EscapedControls(std::string_view text, std::string& made);
// Writes text at out, padded with blanks to width code points, on the right (alignLeft) or on
// the left; out has room for text and width blanks. Gives the end of what it wrote.
char* WritePadded(char* out, std::string_view text, std::size_t width, bool alignLeft);

// A long output made piece by piece in one buffer and handed to the stream in large chunks: a
// stream write per line or per field costs more than making the line.
class ChunkedOutput {
 public:
  explicit ChunkedOutput(std::ostream& out);
  // Where to append; Written hands it on once it has grown large.
  std::string& Text() { return text_; }
  void Written() {
    if (text_.size() >= kChunkBytes) Flush();
  }
  // Hands on everything appended so far; the owner calls it before writing to the stream itself.
  void Flush();

 private:
  static constexpr std::size_t kChunkBytes = 1 << 16;
  std::ostream& out_;
  std::string text_;
};
