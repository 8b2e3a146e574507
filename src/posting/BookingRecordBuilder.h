#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/Host.h"
#include "import/BookingCase.h"
#include "kit/Screen.h"
#include "posting/PostingMessages.h"
#include "posting/PostingRow.h"

// What every record of one run shares.
struct RecordTexts {
  std::string range;         // the document-range box's text
  std::string today;         // field 2, dd.mm.yyyy
  std::string splitRevenue;  // "Buchungstext Split-Erlöse"
  std::string splitFee;      // "Buchungstext Split-Gebühren"
};

// Builds the record lines of one row and appends them to the run's text. A refused row returns
// false with its message (row numbers from 1) in Refusal(), shown at once on the screen when one
// is given; the caller then discards the text.
class BookingRecordBuilder {
 public:
  BookingRecordBuilder(Host& host, Screen& screen, RecordTexts texts)
      : host_(host), screen_(&screen), texts_(std::move(texts)) {}
  BookingRecordBuilder(Host& host, RecordTexts texts) : host_(host), texts_(std::move(texts)) {}

  const RecordTexts& Texts() const { return texts_; }
  // Why the last refused row was refused.
  const std::string& Refusal() const { return refusal_; }

  // One line (RecordShape::OneLine). Nothing is appended on refusal.
  bool BuildBookingRecord(const PostingRow& cells, int row, int offset, std::string& records);
  // Split with the fee (RecordShape::SplitWithFee): head line, revenue line, fee line. A refusal
  // after the debit lookup leaves the head line appended.
  bool BuildSaleRecord(const PostingRow& cells, int row, int offset, std::string& records);

 private:
  bool TextsAreSafe(const PostingRow& cells, int rowNumber, RecordShape shape);
  std::int64_t DocumentNumber(int offset);
  std::optional<AccountInfo> LookUp(std::string_view account, posting_text::AccountRole role,
                                    int rowNumber);
  bool Refuse(const std::string& message);

  Host& host_;
  Screen* screen_ = nullptr;
  RecordTexts texts_;
  std::string refusal_;
};
