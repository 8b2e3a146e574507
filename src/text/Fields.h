#pragma once

#include <string>
#include <string_view>
#include <vector>

// A growable array of texts.
class CSortedStringArray : public std::vector<std::string> {
 public:
  using std::vector<std::string>::vector;
};

class CMyStringArray : public CSortedStringArray {
 public:
  using CSortedStringArray::CSortedStringArray;
};

// Cuts text into fields at separator, with double-quote text protection: a field that begins
// with '"' runs to the next '"' that is not doubled ("" stands for one mark), and the one
// character after the closing mark is skipped. A separator at the very end adds no empty field.
void SplitFields(std::string_view text, CMyStringArray& fields, char separator);
CMyStringArray SplitFields(std::string_view text, char separator);

// The same cutting, one field at a time and without a string per field. The view that Next gives
// stays valid until the next call: it points into text, or into the reader's own buffer when a
// protected field held doubled marks.
class FieldReader {
 public:
  FieldReader(std::string_view text, char separator);
  // The next field, or false at the end of the text.
  bool Next(std::string_view& field);
  // Whether a field so far held a quotation mark that the cutting does not take as a protected
  // field's mark: one inside a field that does not begin with it, a protected field that is never
  // closed, or a closing mark followed by anything but the separator (the cutting drops that
  // character), unless that is one white-space character ending the text.
  bool SawStrayQuote() const { return strayQuote_; }

 private:
  std::string_view CollectQuoted();
  void SkipAfterClosingMark(std::size_t mark);

  std::string_view text_;
  char separator_;
  std::size_t next_ = 0;
  bool strayQuote_ = false;
  std::string unescaped_;
};
