#include "import/StatementTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr std::size_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();
}

StatementTable::StatementTable(
    std::initializer_list<std::initializer_list<std::string_view>> rows) {
  for (std::initializer_list<std::string_view> fields : rows) {
    AddRow();
    for (std::string_view field : fields) AddField(field);
  }
}

void StatementTable::clear() {
  // Gives the memory back: the next statement may be far smaller.
  text_ = std::string();
  fieldEnds_ = std::vector<std::uint32_t>();
  rowStarts_ = std::vector<std::uint32_t>();
  strayQuoteRows_ = std::vector<std::uint32_t>();
}

std::size_t StatementTable::FieldCount(std::size_t row) const {
  if (row >= rowStarts_.size()) return 0;
  std::size_t next = row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : fieldEnds_.size();
  return next - rowStarts_[row];
}

std::string_view StatementTable::Field(std::size_t row, std::size_t column) const {
  if (column >= FieldCount(row)) return {};
  std::size_t field = rowStarts_[row] + column;
  std::size_t begin = field == 0 ? 0 : fieldEnds_[field - 1];
  return std::string_view(text_).substr(begin, fieldEnds_[field] - begin);
}

CMyStringArray StatementTable::Row(std::size_t row) const {
  CMyStringArray fields;
  std::size_t count = FieldCount(row);
  fields.reserve(count);
  for (std::size_t column = 0; column < count; ++column) fields.emplace_back(Field(row, column));
  return fields;
}

void StatementTable::AddRow() {
  rowStarts_.push_back(static_cast<std::uint32_t>(fieldEnds_.size()));
}

bool StatementTable::AddField(std::string_view text) {
  if (rowStarts_.empty()) AddRow();
  if (text.size() > kMaxOffset - text_.size() || fieldEnds_.size() >= kMaxOffset) return false;
  text_.append(text);
  fieldEnds_.push_back(static_cast<std::uint32_t>(text_.size()));
  return true;
}

void StatementTable::ReserveFields(std::size_t rows, std::size_t fields) {
  rowStarts_.reserve(rows);
  fieldEnds_.reserve(fields);
}

std::string_view StatementTable::BeginInPlace(std::string text) {
  clear();
  text_ = std::move(text);
  return text_;
}

bool StatementTable::AddFieldInPlace(std::string_view field) {
  if (rowStarts_.empty()) AddRow();
  const std::size_t end = fieldEnds_.empty() ? 0 : fieldEnds_.back();
  if (field.size() > text_.size() - end || end + field.size() > kMaxOffset ||
      fieldEnds_.size() >= kMaxOffset) {
    return false;
  }
  // The field may overlap its new place: it lies at or after it in the same buffer.
  if (!field.empty()) std::memmove(text_.data() + end, field.data(), field.size());
  fieldEnds_.push_back(static_cast<std::uint32_t>(end + field.size()));
  return true;
}

void StatementTable::EndInPlace() {
  text_.resize(fieldEnds_.empty() ? 0 : fieldEnds_.back());
  // Quotation marks, separators and line ends took a quarter of a usual export: that room goes
  // back before the statement is filled into the table, which is when memory use peaks.
  if (text_.capacity() - text_.size() > text_.size() / 8) text_.shrink_to_fit();
}

void StatementTable::MarkStrayQuote() {
  if (rowStarts_.empty()) return;
  const auto last = static_cast<std::uint32_t>(rowStarts_.size() - 1);
  if (strayQuoteRows_.empty() || strayQuoteRows_.back() != last) strayQuoteRows_.push_back(last);
}

bool StatementTable::HasStrayQuote(std::size_t row) const {
  return row < rowStarts_.size() &&
         std::binary_search(strayQuoteRows_.begin(), strayQuoteRows_.end(),
                            static_cast<std::uint32_t>(row));
}
