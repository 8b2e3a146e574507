#include "text/Fields.h"

#include "text/Text.h"

namespace {

// A protected field from just after its opening mark; returns the position after the field.
std::size_t CollectQuoted(std::string_view text, std::size_t i, std::string& field) {
  while (i < text.size()) {
    if (text[i] != '"') {
      field += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      i += 2;
      continue;
    }
    ++i;  // the closing mark
    // Exactly one character after it goes, whatever it is: normally the separator.
    if (i < text.size()) i += Utf8CharLength(text, i);
    return i;
  }
  return i;
}

}  // namespace

void SplitFields(std::string_view text, CMyStringArray& fields, char separator) {
  fields.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    std::string field;
    if (text[i] == '"') {
      i = CollectQuoted(text, i + 1, field);
    } else {
      std::size_t end = text.find(separator, i);
      if (end == std::string_view::npos) end = text.size();
      field.assign(text.substr(i, end - i));
      i = end < text.size() ? end + 1 : end;
    }
    fields.push_back(std::move(field));
  }
}

CMyStringArray SplitFields(std::string_view text, char separator) {
  CMyStringArray fields;
  SplitFields(text, fields, separator);
  return fields;
}
