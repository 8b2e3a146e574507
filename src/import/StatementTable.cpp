/*
 * Keeps a statement as one block of text plus small numeric indexes, built either by appending
 * fields or by packing them inside a text the table has taken over. Both ways check the limits
 * first, then record the field's end, which also advances filled_, the place for the next field.
 * Packing starts with BeginInPlace, which empties the table, and finishes with EndInPlace, which
 * cuts the text down to filled_.
 */
#include "import/StatementTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "kit/HugePages.h"

namespace {
constexpr std::size_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxNarrowEnd = std::numeric_limits<std::uint16_t>::max();
}  // namespace

TextBuffer::TextBuffer(std::string_view text) {
  resize(text.size());
  if (!text.empty()) std::memcpy(data_, text.data(), text.size());
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  return *this;
}

TextBuffer::~TextBuffer() {
  std::free(data_);
}

// Changes the block and capacity_ but not size_, so a caller must not go below size_ bytes. When
// realloc fails it leaves the old block alone, and the throw comes before any member changes, so
// the buffer keeps its text.
void TextBuffer::Reallocate(std::size_t capacity) {
  if (capacity == 0) {
    std::free(data_);
    data_ = nullptr;
  } else {
    // realloc keeps a shrinking block where it lies, and moves a large one by remapping it.
    void* moved = std::realloc(data_, capacity);
    if (!moved) throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    if (capacity > capacity_) AdviseHugePages(data_, capacity);
  }
  capacity_ = capacity;
}

void TextBuffer::resize(std::size_t size) {
  if (size > capacity_) Reallocate(size);
  size_ = size;
}

void TextBuffer::reserve(std::size_t capacity) {
  if (capacity > capacity_) Reallocate(capacity);
}

void TextBuffer::shrink_to_fit() {
  if (capacity_ > size_) Reallocate(size_);
}

void TextBuffer::append(std::string_view text) {
  if (text.empty()) return;
  // Comparing with the room left avoids a sum that could overflow. With 90 of 100 bytes used, 20
  // more bytes give a block of 150, while 80 more need 170 and get exactly that.
  if (text.size() > capacity_ - size_) {
    Reallocate(std::max(size_ + text.size(), capacity_ + capacity_ / 2));
  }
  std::memcpy(data_ + size_, text.data(), text.size());
  size_ += text.size();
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
  text_ = TextBuffer();
  filled_ = 0;
  rows_ = std::vector<RowStart>();
  narrowEnds_ = std::vector<std::uint16_t>();
  wideEnds_ = std::vector<std::uint32_t>();
  wide_ = false;
  strayQuoteRows_ = std::vector<std::uint32_t>();
}

CMyStringArray StatementTable::Row(std::size_t row) const {
  CMyStringArray fields;
  std::size_t count = FieldCount(row);
  fields.reserve(count);
  for (std::size_t column = 0; column < count; ++column) fields.emplace_back(Field(row, column));
  return fields;
}

void StatementTable::AddRow() {
  rows_.push_back({static_cast<std::uint32_t>(FieldTotal()), static_cast<std::uint32_t>(filled_)});
}

bool StatementTable::CanAdd(std::size_t bytes) const {
  return bytes <= kMaxOffset - filled_ && FieldTotal() < kMaxOffset;
}

// end is a position in the whole text but is stored relative to the row: in a row starting at 100,
// fields ending at 105 and 112 are stored as 5 and 12. A relative end of 65535 still fits 16 bits;
// 65536 widens the table first.
void StatementTable::PushFieldEnd(std::size_t end) {
  const std::size_t fromRowStart = end - rows_.back().text;
  if (!wide_ && fromRowStart > kMaxNarrowEnd) Widen();
  if (wide_) {
    wideEnds_.push_back(static_cast<std::uint32_t>(fromRowStart));
  } else {
    narrowEnds_.push_back(static_cast<std::uint16_t>(fromRowStart));
  }
  filled_ = end;
}

void StatementTable::Widen() {
  wideEnds_.reserve(narrowEnds_.capacity());
  wideEnds_.assign(narrowEnds_.begin(), narrowEnds_.end());
  narrowEnds_ = std::vector<std::uint16_t>();
  wide_ = true;
}

// Appends at the end of text_, which equals filled_ only outside a BeginInPlace and EndInPlace
// pair, so the two ways of building must not be mixed in between.
bool StatementTable::AddField(std::string_view text) {
  if (rows_.empty()) AddRow();
  if (!CanAdd(text.size())) return false;
  text_.append(text);
  PushFieldEnd(text_.size());
  return true;
}

void StatementTable::ReserveFields(std::size_t rows, std::size_t fields) {
  rows_.reserve(rows);
  if (wide_) {
    wideEnds_.reserve(fields);
    AdviseHugePages(wideEnds_.data(), wideEnds_.capacity() * sizeof(std::uint32_t));
  } else {
    narrowEnds_.reserve(fields);
    AdviseHugePages(narrowEnds_.data(), narrowEnds_.capacity() * sizeof(std::uint16_t));
  }
}

std::string_view StatementTable::BeginInPlace(std::string text) {
  return BeginInPlace(TextBuffer(text));
}

std::string_view StatementTable::BeginInPlace(TextBuffer text) {
  // Clearing comes first because it drops text_ as well. The view handed out lasts through
  // AddFieldInPlace, which does not reallocate the text.
  clear();
  text_ = std::move(text);
  return text_.view();
}

bool StatementTable::AddFieldInPlace(std::string_view field) {
  if (rows_.empty()) AddRow();
  // In the taken text "ab","cd" the fields lie at 1 and 6 and move to 0 and 2, leaving filled_ at
  // 4 of 9 bytes.
  if (field.size() > text_.size() - filled_ || !CanAdd(field.size())) return false;
  // The field may overlap its new place: it lies at or after it in the same buffer.
  if (!field.empty()) std::memmove(text_.data() + filled_, field.data(), field.size());
  PushFieldEnd(filled_ + field.size());
  return true;
}

void StatementTable::EndInPlace() {
  // Quotation marks, separators and line ends took a quarter of a usual export: that room goes
  // back before the statement is filled into the table, which is when memory use peaks.
  text_.resize(filled_);
  text_.shrink_to_fit();
}

void StatementTable::MarkStrayQuote() {
  if (rows_.empty()) return;
  const auto last = static_cast<std::uint32_t>(rows_.size() - 1);
  // A row is noted once however often it is marked, and since only the last row can be marked, the
  // list stays ascending, as the binary search in HasStrayQuote needs.
  if (strayQuoteRows_.empty() || strayQuoteRows_.back() != last) strayQuoteRows_.push_back(last);
}

bool StatementTable::HasStrayQuote(std::size_t row) const {
  return row < rows_.size() && std::binary_search(strayQuoteRows_.begin(), strayQuoteRows_.end(),
                                                  static_cast<std::uint32_t>(row));
}

bool StatementTable::operator==(const StatementTable& other) const {
  if (size() != other.size() || strayQuoteRows_ != other.strayQuoteRows_) return false;
  for (std::size_t row = 0; row < size(); ++row) {
    const std::size_t count = FieldCount(row);
    if (count != other.FieldCount(row)) return false;
    for (std::size_t column = 0; column < count; ++column) {
      if (Field(row, column) != other.Field(row, column)) return false;
    }
  }
  return true;
}
