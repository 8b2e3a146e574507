/*
 * Decides whether one row can be posted, without posting it; an empty optional means no objection.
 * BeforeRecords asks about the row itself, its currency, accounts and year. RecordRefusal then
 * builds the row's records through BuildRowRecords, as the posting run does, and keeps only the
 * builder's refusal.
 */
#include "posting/PostingCheck.h"

#include <utility>

#include "host/ForwardingHost.h"
#include "import/CaseKind.h"
#include "posting/PostingRun.h"
#include "posting/RecordFormat.h"
#include "text/Amount.h"
#include "text/Text.h"

std::optional<RecordShape> RowRecords(const PostingRow& cells) {
  const BookingCase* booking = FindBookingCase(cells.kind);
  if (!booking) return std::nullopt;
  return RowRecordShape(*booking, !IsZeroAmount(AmountToDouble(cells.fee)));
}

bool BuildRowRecords(BookingRecordBuilder& builder, const PostingRow& cells, int row, int position,
                     std::string& records) {
  const std::optional<RecordShape> shape = RowRecords(cells);
  // Success with nothing appended: a caller that numbers its records must ask RowRecords first, or
  // such a row would use up a position.
  if (!shape) return true;
  switch (*shape) {
    case RecordShape::SplitWithFee:
      return builder.BuildSaleRecord(cells, row, position, records);
    case RecordShape::OneLine:
      return builder.BuildBookingRecord(cells, row, position, records);
  }
  return true;
}

class PostingCheck::NumberFreeBooks : public ForwardingHost {
 public:
  explicit NumberFreeBooks(Host& books) : ForwardingHost(books) {}
  std::int32_t GetDocumentNumber(const std::string&) override { return 0; }
};

// builder_ keeps a reference to *numberFreeBooks_, so that member must stay declared before it.
// Without a screen the builder only stores a refusal and shows nothing.
PostingCheck::PostingCheck(PostingWindow& window, Host& host, int bookingYear,
                           const RecordTexts& texts)
    : window_(window),
      host_(host),
      bookingYear_(bookingYear),
      numberFreeBooks_(std::make_unique<NumberFreeBooks>(host)),
      builder_(*numberFreeBooks_, texts) {}

std::optional<PostingOutcome> PostingCheck::BeforeRecords(int row) {
  const int rowNumber = row + 1;
  if (!window_.CheckRow(row)) return Stopped(PostingResult::InvalidRow, rowNumber);
  // Records carry EUR; a row in another currency would be booked at its foreign amount.
  std::string currency = window_.Currency(row);
  if (!currency.empty() && currency != kRecordCurrency) {
    return Stopped(PostingResult::ForeignCurrency, rowNumber, std::move(currency));
  }
  const PostingRow cells = window_.Row(row);
  for (const std::string* account : {&cells.debit, &cells.credit, &cells.feeAccount}) {
    // The fee account is asked about only when the row names one.
    if (account == &cells.feeAccount && account->empty()) continue;
    if (!AccountExists(host_, *account))
      return Stopped(PostingResult::UnknownAccount, rowNumber, *account);
  }
  // The year is the date's last four characters: a date ending in 2023 against booking year 2024
  // stops the row with both years in the outcome.
  const int rowYear = ReadDecimalInt(LastCodePoints(cells.date, 4));
  if (rowYear != bookingYear_) {
    PostingOutcome stop = Stopped(PostingResult::YearMismatch, rowNumber);
    stop.bookingYear = bookingYear_;
    stop.rowYear = rowYear;
    return stop;
  }
  return std::nullopt;
}

std::optional<PostingOutcome> PostingCheck::RecordRefusal(int row) {
  // The builder appends, and a refused sale can leave its head line behind, so the text of the row
  // before must go.
  scratch_.clear();
  if (BuildRowRecords(builder_, window_.Row(row), row, 0, scratch_)) return std::nullopt;
  return Stopped(PostingResult::RecordRefused, row + 1, builder_.Refusal());
}

std::optional<PostingOutcome> PostingCheck::Refusal(int row) {
  if (auto stop = BeforeRecords(row)) return stop;
  return RecordRefusal(row);
}
