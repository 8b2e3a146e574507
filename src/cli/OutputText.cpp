/*
 * Turns texts into the forms the writers print: JSON literals, CSV fields, text with its control
 * characters made visible, and padded columns. The JSON and CSV functions append to a string the
 * caller owns, so a writer can build its lines straight in the buffer that ChunkedOutput::Text
 * gives and call Written after each piece. Once that buffer has grown to kChunkBytes it goes to
 * the stream in one write; the owner's last Flush sends the rest.
 */
#include "cli/OutputText.h"

#include <algorithm>
#include <array>

#include "text/Text.h"

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    // Length 0 marks a byte that belongs to no character: it alone is replaced, and reading
    // resumes at the byte after it.
    if (length != 1) {
      // JSON is UTF-8, but a file name is any bytes.
      out += length == 0 ? kReplacement : text.substr(i, length);
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    const char c = text[i++];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {

// The length of the control character at text[i] (one byte, or the two of a C1 control in
// UTF-8), or 0 for any other.
std::size_t ControlLength(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7F) return 1;
  // U+0085 is C2 85 and counts; C2 A0, the no-break space, lies past 9F and stays text.
  if (byte == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

}  // namespace

std::string_view EscapedControls(std::string_view text, std::string& made) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::size_t i = 0;
  while (i < text.size() && ControlLength(text, i) == 0) ++i;
  // Text without controls costs no copy, and made keeps what it held. Otherwise the view points
  // into made and ends with its next change.
  if (i == text.size()) return text;
  made.assign(text.substr(0, i));
  while (i < text.size()) {
    const std::size_t length = ControlLength(text, i);
    if (length == 0) {
      made += text[i++];
      continue;
    }
    const auto code = static_cast<unsigned char>(text[i + length - 1]);
    made += length == 1 ? "\\x" : "\\u00";
    made += kHex[code >> 4];
    made += kHex[code & 0x0F];
    i += length;
  }
  return made;
}

char* WritePadded(char* out, std::string_view text, std::size_t width, bool alignLeft) {
  const std::size_t length = CountCodePoints(text);
  // Compared before subtracting, as the unsigned difference would wrap for a text wider than its
  // column. Such a text is written whole.
  const std::size_t blanks = length >= width ? 0 : width - length;
  if (!alignLeft) out = std::fill_n(out, blanks, ' ');
  out = std::copy(text.begin(), text.end(), out);
  if (alignLeft) out = std::fill_n(out, blanks, ' ');
  return out;
}

ChunkedOutput::ChunkedOutput(std::ostream& out) : out_(out) {
  // The piece that crosses the threshold may overrun it by 16 KiB before the buffer has to grow.
  text_.reserve(kChunkBytes + kChunkBytes / 4);
}

void ChunkedOutput::Flush() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}
