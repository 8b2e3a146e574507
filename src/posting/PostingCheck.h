#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/Host.h"
#include "import/BookingCase.h"
#include "posting/BookingRecordBuilder.h"
#include "posting/PostingOutcome.h"
#include "posting/PostingRow.h"

class PostingWindow;

// The records a row gets: none for a row of no booking case (an ignored one among them), else
// the shape its case gives the fee the row books (RowRecordShape).
std::optional<RecordShape> RowRecords(const PostingRow& cells);

// Appends the row's records (position: its place among the rows posted) in their shape; false
// with the builder's refusal when the builder refuses them. A row without records adds nothing.
bool BuildRowRecords(BookingRecordBuilder& builder, const PostingRow& cells, int row, int position,
                     std::string& records);

// What stops a posting run at one active row: the row check, a currency other than the records'
// EUR, an account the books lack, a date outside the booking year, and what the record builder
// refuses in the row's texts and account data. The posting run stops at the first such row;
// the check command reports every one, so that what it passes posts. host: the run's books
// (answers asked once per action), which the checks ask and never change.
class PostingCheck {
 public:
  PostingCheck(PostingWindow& window, Host& host, int bookingYear, const RecordTexts& texts);

  // The run's first pass over an active row: the row check, the currency, the accounts, the year.
  std::optional<PostingOutcome> BeforeRecords(int row);
  // The record builder's refusal of an active row that passes BeforeRecords.
  std::optional<PostingOutcome> RecordRefusal(int row);
  // Both, in the run's order.
  std::optional<PostingOutcome> Refusal(int row);

 private:
  PostingWindow& window_;
  Host& host_;
  int bookingYear_;
  // The records are built against books that answer the document number without asking: the
  // number is no reason to refuse a row, and a check has no range to ask about.
  class NumberFreeBooks;
  std::unique_ptr<Host> numberFreeBooks_;
  BookingRecordBuilder builder_;
  std::string scratch_;
};
