#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/Fields.h"

// Text in one block of memory that can shrink where it lies, which std::string cannot: a
// statement is cut into fields inside the bytes read from its file, and the room the cutting
// frees goes back without a second copy of the text. Large blocks also grow without a copy.
class TextBuffer {
 public:
  TextBuffer() = default;
  explicit TextBuffer(std::string_view text);
  TextBuffer(const TextBuffer& other) : TextBuffer(other.view()) {}
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer other) noexcept;
  ~TextBuffer();

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return {data_, size_}; }

  // A new length; the text before it stays, new bytes are unset. Throws std::bad_alloc.
  void resize(std::size_t size);
  void reserve(std::size_t capacity);
  void shrink_to_fit();
  // Adds text at the end, growing the block by half again when it is full.
  void append(std::string_view text);

 private:
  void Reallocate(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The loaded statement: row 0 holds the field names, table row r + 1 is data row r.
// Held compactly, because statements run to a million rows: every field's text in one buffer,
// one end offset per field, counted from its row's start, and per row its first field and where
// its text starts, instead of a string per field. The end offsets take 16 bits while every row's
// text is shorter than 64 KiB, as a statement's are; a longer row widens them all to 32 bits.
class StatementTable {
 public:
  StatementTable() = default;
  // A table of these rows, for small tables written out in code.
  StatementTable(std::initializer_list<std::initializer_list<std::string_view>> rows);

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void clear();

  std::size_t FieldCount(std::size_t row) const;
  // The field's text; a row or column the table does not have gives the empty text. The view
  // stays valid until the table changes.
  std::string_view Field(std::size_t row, std::size_t column) const;
  CMyStringArray Row(std::size_t row) const;

  // Building: rows are added at the end, and each field at the end of the last row.
  void AddRow();
  // False, with the table unchanged, when the table cannot hold more text.
  bool AddField(std::string_view text);
  // Room for about this much text, so that building does not copy the buffer as it grows.
  void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
  // Room for this many rows and fields.
  void ReserveFields(std::size_t rows, std::size_t fields);

  // Building over a text the table takes, without a second copy of it: BeginInPlace clears the
  // table and gives back the taken text to cut. Each field added with AddFieldInPlace is a piece
  // of that text at or after the end of the fields before it, or a text of its own; it moves down
  // beside them. Cut and trimmed fields never take more room than their line, so nothing read is
  // overwritten. EndInPlace gives back the rest of the taken text, where it lies for a TextBuffer.
  std::string_view BeginInPlace(std::string text);
  std::string_view BeginInPlace(TextBuffer text);
  // False, with the table unchanged, when the table cannot hold more fields.
  bool AddFieldInPlace(std::string_view field);
  void EndInPlace();
  // Marks the last row as one whose line had a quotation mark out of place: its fields may not be
  // the ones the file meant.
  void MarkStrayQuote();
  bool HasStrayQuote(std::size_t row) const;

  // Equal rows of equal fields, marked alike; how the table holds them does not count.
  bool operator==(const StatementTable& other) const;

 private:
  struct RowStart {
    std::uint32_t firstField;  // the index of the row's first field
    std::uint32_t text;        // where its text starts
  };

  std::size_t FieldTotal() const { return wide_ ? wideEnds_.size() : narrowEnds_.size(); }
  // Where field f ends, counted from its row's start.
  std::size_t FieldEnd(std::size_t field) const {
    return wide_ ? wideEnds_[field] : narrowEnds_[field];
  }
  bool CanAdd(std::size_t bytes) const;
  void PushFieldEnd(std::size_t end);
  void Widen();

  TextBuffer text_;
  std::size_t filled_ = 0;  // the end of the fields' text: where the next field's text goes
  std::vector<RowStart> rows_;
  // Field f is the text of its row from the end of field f - 1 (0 for the row's first) to its own.
  std::vector<std::uint16_t> narrowEnds_;
  std::vector<std::uint32_t> wideEnds_;  // used instead once a row's text passes 64 KiB
  bool wide_ = false;
  std::vector<std::uint32_t> strayQuoteRows_;  // ascending; few, if any
};

// Inline: the fill, the booking texts and the reconciliation read some thirty fields a row.
inline std::size_t StatementTable::FieldCount(std::size_t row) const {
  if (row >= rows_.size()) return 0;
  std::size_t next = row + 1 < rows_.size() ? rows_[row + 1].firstField : FieldTotal();
  return next - rows_[row].firstField;
}

inline std::string_view StatementTable::Field(std::size_t row, std::size_t column) const {
  if (column >= FieldCount(row)) return {};
  const std::size_t field = rows_[row].firstField + column;
  const std::size_t begin = column == 0 ? 0 : FieldEnd(field - 1);
  return {text_.data() + rows_[row].text + begin, FieldEnd(field) - begin};
}
