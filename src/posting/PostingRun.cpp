#include "posting/PostingRun.h"

#include <string_view>

#include "host/MemoHost.h"
#include "import/CaseKind.h"
#include "posting/RecordFormat.h"
#include "text/Text.h"

namespace {

enum class RecordKind { None, Booking, Sale };

RecordKind RecordKindOf(CaseKind kind) {
  switch (kind) {
    case CaseKind::TransferIn:
    case CaseKind::TransferOut:
    case CaseKind::Purchase:
      return RecordKind::Booking;
    case CaseKind::Sale:
      return RecordKind::Sale;
    case CaseKind::Ignore:
    case CaseKind::None:
      break;
  }
  return RecordKind::None;
}

// Room for the lines of every row at once, so that a long run appends without reallocating.
constexpr std::size_t kBytesPerRowEstimate = 160;

}  // namespace

bool CheckAccountExists(Host& host, Screen& screen, std::string_view accountText, int rowNumber) {
  if (host.AccountExists(ReadDecimalInt(accountText)) != 0) return true;
  screen.ShowMessage(posting_text::UnknownAccount(accountText, rowNumber), MsgButtons::Ok);
  return false;
}

void PostingRun::Run() {
  // Without the host there is no year, no account, no number and no batch to check against.
  if (!host_.IsAttached()) {
    screen_.ShowMessage(posting_text::kUnattached, MsgButtons::Ok);
    return;
  }
  MemoHost host(host_);  // this run's answers, asked once each
  const int bookingYear = host.GetBookingYear();
  const int rowCount = window_.RowCount();
  if (!CheckRows(host, rowCount, bookingYear)) return;

  WaitCursor waitCursor(screen_);
  const std::string range = window_.RangeText();
  std::string records;
  const int postedRows = BuildRecords(host, range, rowCount, records);
  if (postedRows < 0) return;
  HandOver(host, range, records, postedRows);
}

bool PostingRun::CheckRows(Host& host, int rowCount, int bookingYear) {
  for (int row = 0; row < rowCount; ++row) {
    if (window_.IsRowActive(row) && !CheckOneRow(host, row, bookingYear)) return false;
  }
  return true;
}

bool PostingRun::CheckOneRow(Host& host, int row, int bookingYear) {
  const int rowNumber = row + 1;
  if (!window_.CheckRow(row)) {
    screen_.ShowMessage(posting_text::InvalidRow(rowNumber), MsgButtons::Ok);
    return false;
  }
  // Records carry EUR; a row in another currency would be booked at its foreign amount.
  const std::string currency = window_.Currency(row);
  if (!currency.empty() && currency != kRecordCurrency) {
    screen_.ShowMessage(posting_text::ForeignCurrency(currency, rowNumber), MsgButtons::Ok);
    return false;
  }
  const PostingRow cells = window_.Row(row);
  if (!CheckAccountExists(host, screen_, cells.debit, rowNumber)) return false;
  if (!CheckAccountExists(host, screen_, cells.credit, rowNumber)) return false;
  if (!cells.feeAccount.empty() &&
      !CheckAccountExists(host, screen_, cells.feeAccount, rowNumber)) {
    return false;
  }
  const int rowYear = ReadDecimalInt(LastCodePoints(cells.date, 4));
  if (rowYear != bookingYear) {
    screen_.ShowMessage(posting_text::YearMismatch(bookingYear, rowYear, rowNumber),
                        MsgButtons::Ok);
    return false;
  }
  return true;
}

int PostingRun::BuildRecords(Host& host, const std::string& range, int rowCount,
                             std::string& records) {
  RecordTexts texts = texts_;
  texts.range = range;
  BookingRecordBuilder builder(host, screen_, std::move(texts));
  records.reserve(static_cast<std::size_t>(rowCount) * kBytesPerRowEstimate);

  int position = -1;
  for (int row = 0; row < rowCount; ++row) {
    if (!window_.IsRowActive(row)) continue;
    const PostingRow cells = window_.Row(row);
    bool built = true;
    switch (RecordKindOf(CaseKindOf(cells.caseKind))) {
      case RecordKind::Booking:
        built = builder.BuildBookingRecord(cells, row, ++position, records);
        break;
      case RecordKind::Sale:
        built = builder.BuildSaleRecord(cells, row, ++position, records);
        break;
      case RecordKind::None:
        break;
    }
    if (!built) return -1;
  }
  return position + 1;
}

void PostingRun::HandOver(Host& host, const std::string& range, std::string& records,
                          int postedRows) {
  if (!records.empty()) records.pop_back();  // the last line goes without its line feed
  // The host would refuse it, and a text this large could not even cross the bus (a D-Bus
  // message carries at most 128 MiB): nothing is sent.
  if (records.size() > maxBatchBytes_) {
    screen_.ShowMessage(posting_text::BatchTooLarge(records.size(), maxBatchBytes_),
                        MsgButtons::Ok);
    return;
  }
  // The number the records were built from (remembered, no further call); the host refuses
  // the whole batch when another posting has moved the range on since.
  const std::int32_t firstNumber = postedRows > 0 ? host.GetDocumentNumber(range) : 0;
  const std::int16_t result = host.PostBatch(records, range, firstNumber, postedRows);
  if (result != 0) {
    const std::string hostText = host.GetErrorText(result);
    screen_.ShowMessage(posting_text::BatchRefused(result, hostText), MsgButtons::Ok);
    return;
  }
  screen_.ShowMessage(posting_text::kPosted, MsgButtons::Ok);
}
