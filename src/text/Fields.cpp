#include "text/Fields.h"

#include "text/Text.h"

FieldReader::FieldReader(std::string_view text, char separator)
    : text_(text), separator_(separator) {}

bool FieldReader::Next(std::string_view& field) {
  if (next_ >= text_.size()) return false;
  if (text_[next_] == '"') {
    field = CollectQuoted();
    return true;
  }
  std::size_t end = text_.find(separator_, next_);
  if (end == std::string_view::npos) end = text_.size();
  field = text_.substr(next_, end - next_);
  if (field.find('"') != std::string_view::npos) strayQuote_ = true;
  next_ = end < text_.size() ? end + 1 : end;
  return true;
}

// A protected field from its opening mark. Most hold no doubled mark and are a piece of the text
// as they stand; only the others are copied, to turn each "" into one mark.
std::string_view FieldReader::CollectQuoted() {
  std::size_t i = next_ + 1;
  bool copied = false;
  while (true) {
    std::size_t mark = text_.find('"', i);
    if (mark == std::string_view::npos) mark = text_.size();
    bool doubled = mark + 1 < text_.size() && text_[mark + 1] == '"';
    if (!doubled && !copied) {
      std::string_view field = text_.substr(i, mark - i);
      SkipAfterClosingMark(mark);
      return field;
    }
    if (!copied) unescaped_.clear();
    copied = true;
    unescaped_.append(text_.substr(i, mark - i));
    if (!doubled) {
      SkipAfterClosingMark(mark);
      return unescaped_;
    }
    unescaped_ += '"';
    i = mark + 2;
  }
}

void FieldReader::SkipAfterClosingMark(std::size_t mark) {
  next_ = mark;
  if (next_ >= text_.size()) {  // no closing mark: the field ran to the end
    strayQuote_ = true;
    return;
  }
  ++next_;
  if (next_ == text_.size()) return;
  // Exactly one character after it goes, whatever it is: normally the separator. Harmless too
  // when it ends the text and is white space, which trimming would drop anyway (a carriage return).
  const std::size_t length = Utf8CharLength(text_, next_);
  if (text_[next_] != separator_ && (next_ + length != text_.size() ||
                                     !TrimStatementField(text_.substr(next_, length)).empty())) {
    strayQuote_ = true;
  }
  next_ += length;
}

void SplitFields(std::string_view text, CMyStringArray& fields, char separator) {
  fields.clear();
  FieldReader reader(text, separator);
  std::string_view field;
  while (reader.Next(field)) fields.emplace_back(field);
}

CMyStringArray SplitFields(std::string_view text, char separator) {
  CMyStringArray fields;
  SplitFields(text, fields, separator);
  return fields;
}
