#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

// A strict reader of JSON text (RFC 8259), for fuzz targets to check what a writer made: UTF-8
// only, no control character inside a string, escapes and numbers as the grammar has them, one
// value and nothing after it but white space. A reader's slip here would only make a target fail
// where the writer is right, never the other way.
namespace strict_json {

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  std::string text;                      // a string's decoded text, or a number as written
  std::vector<Value> items;              // an array's, or an object's member values
  std::vector<std::string> memberNames;  // an object's, in order, duplicates kept

  const Value* Member(std::string_view name) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i)
      if (memberNames[i] == name) return &items[i];
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The one value of the whole text, or nothing when the text is no JSON.
  std::optional<Value> Document() {
    Value value;
    if (!ReadValue(value, 0)) return std::nullopt;
    SkipSpace();
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_).starts_with(word)) return pos_ += word.size(), true;
    return false;
  }
  bool IsDigitAt(std::size_t at) const {
    return at < text_.size() && text_[at] >= '0' && text_[at] <= '9';
  }

  bool ReadValue(Value& value, int depth) {
    if (depth > kMaxDepth) return false;
    SkipSpace();
    if (TakeWord("null")) return value.type = Value::Type::Null, true;
    if (TakeWord("true")) return value.type = Value::Type::Bool, value.boolean = true, true;
    if (TakeWord("false")) return value.type = Value::Type::Bool, value.boolean = false, true;
    if (Take('"')) return value.type = Value::Type::String, ReadString(value.text);
    if (Take('[')) return value.type = Value::Type::Array, ReadArray(value, depth);
    if (Take('{')) return value.type = Value::Type::Object, ReadObject(value, depth);
    return value.type = Value::Type::Number, ReadNumber(value.text);
  }

  bool ReadArray(Value& array, int depth) {
    SkipSpace();
    if (Take(']')) return true;
    do {
      if (!ReadValue(array.items.emplace_back(), depth + 1)) return false;
      SkipSpace();
    } while (Take(','));
    return Take(']');
  }

  bool ReadObject(Value& object, int depth) {
    SkipSpace();
    if (Take('}')) return true;
    do {
      SkipSpace();
      if (!Take('"') || !ReadString(object.memberNames.emplace_back())) return false;
      SkipSpace();
      if (!Take(':') || !ReadValue(object.items.emplace_back(), depth + 1)) return false;
      SkipSpace();
    } while (Take(','));
    return Take('}');
  }

  bool ReadNumber(std::string& number) {
    const std::size_t start = pos_;
    Take('-');
    if (!Take('0')) {
      if (!IsDigitAt(pos_)) return false;
      while (IsDigitAt(pos_)) ++pos_;
    }
    if (Take('.')) {
      if (!IsDigitAt(pos_)) return false;
      while (IsDigitAt(pos_)) ++pos_;
    }
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!IsDigitAt(pos_)) return false;
      while (IsDigitAt(pos_)) ++pos_;
    }
    number.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool ReadHex4(std::uint32_t& unit) {
    if (text_.size() - pos_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      unit = unit * 16 + std::uint32_t(digit);
    }
    return true;
  }

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 0x3F));
      out += char(0x80 | (cp >> 6 & 0x3F)), out += char(0x80 | (cp & 0x3F));
    }
  }

  // \uXXXX, a surrogate pair as one character; a lone surrogate is refused.
  bool ReadUnicodeEscape(std::string& out) {
    std::uint32_t unit = 0;
    if (!ReadHex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!TakeWord("\\u") || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, unit);
    return true;
  }

  // After the opening mark, up to and with the closing one.
  bool ReadString(std::string& out) {
    std::size_t runStart = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '"' && c != '\\') {
        ++pos_;
        continue;
      }
      const std::string_view run = text_.substr(runStart, pos_ - runStart);
      if (!IsValidUtf8(run)) return false;
      out += run;
      ++pos_;
      if (c == '"') return true;
      if (pos_ == text_.size()) return false;
      const char escaped = text_[pos_++];
      static const std::map<char, char> kSimple = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},
                                                   {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                                   {'r', '\r'}, {'t', '\t'}};
      if (const auto simple = kSimple.find(escaped); simple != kSimple.end()) {
        out += simple->second;
      } else if (escaped != 'u' || !ReadUnicodeEscape(out)) {
        return false;
      }
      runStart = pos_;
    }
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace strict_json
