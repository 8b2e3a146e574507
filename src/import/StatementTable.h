#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/Fields.h"

// The loaded statement: row 0 holds the field names, table row r + 1 is data row r.
// Held compactly, because statements run to a million rows: every field's text in one buffer,
// one end offset per field and one first-field index per row, instead of a string per field.
class StatementTable {
 public:
  StatementTable() = default;
  // A table of these rows, for small tables written out in code.
  StatementTable(std::initializer_list<std::initializer_list<std::string_view>> rows);

  std::size_t size() const { return rowStarts_.size(); }
  bool empty() const { return rowStarts_.empty(); }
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
  // overwritten. EndInPlace drops the rest of the taken text.
  std::string_view BeginInPlace(std::string text);
  // False, with the table unchanged, when the table cannot hold more fields.
  bool AddFieldInPlace(std::string_view field);
  void EndInPlace();
  // Marks the last row as one whose line had a quotation mark out of place: its fields may not be
  // the ones the file meant.
  void MarkStrayQuote();
  bool HasStrayQuote(std::size_t row) const;

  bool operator==(const StatementTable& other) const = default;

 private:
  std::string text_;
  std::vector<std::uint32_t> fieldEnds_;       // field f is text_[end of f - 1, fieldEnds_[f])
  std::vector<std::uint32_t> rowStarts_;       // the index of each row's first field
  std::vector<std::uint32_t> strayQuoteRows_;  // ascending; few, if any
};
