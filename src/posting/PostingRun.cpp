#include "posting/PostingRun.h"

#include <algorithm>
#include <string_view>

#include "host/MemoHost.h"
#include "host/PostedRows.h"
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
  if (!ConfirmRepost(host, rowCount)) return;

  WaitCursor waitCursor(screen_);
  const std::string range = window_.RangeText();
  std::string records;
  std::vector<std::string> codes;
  if (BuildRecords(host, range, rowCount, records, codes) < 0) return;
  HandOver(host, range, records, codes);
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

// Asked about the rows that will get records, as the second pass picks them.
bool PostingRun::ConfirmRepost(Host& host, int rowCount) {
  std::vector<std::string> codes(static_cast<std::size_t>(rowCount));
  for (int row = 0; row < rowCount; ++row) {
    if (!window_.IsRowActive(row)) continue;
    std::string code = window_.TransactionCode(row);
    if (code.empty() || RecordKindOf(CaseKindOf(window_.Row(row).caseKind)) == RecordKind::None)
      continue;
    codes[static_cast<std::size_t>(row)] = std::move(code);
  }
  const auto posted = FindPostedRows(host, codes);
  const auto first = std::find_if(posted.begin(), posted.end(), [](const auto& p) { return p; });
  if (first == posted.end()) return true;
  const int others = static_cast<int>(
      std::count_if(first + 1, posted.end(), [](const auto& p) { return p.has_value(); }));
  const int rowNumber = static_cast<int>(first - posted.begin()) + 1;
  return screen_.ShowMessage(posting_text::RepostQuestion(rowNumber, **first, others),
                             MsgButtons::YesNo) == MsgAnswer::Yes;
}

int PostingRun::BuildRecords(Host& host, const std::string& range, int rowCount,
                             std::string& records, std::vector<std::string>& codes) {
  RecordTexts texts = texts_;
  texts.range = range;
  BookingRecordBuilder builder(host, screen_, std::move(texts));
  records.reserve(static_cast<std::size_t>(rowCount) * kBytesPerRowEstimate);

  int position = -1;
  for (int row = 0; row < rowCount; ++row) {
    if (!window_.IsRowActive(row)) continue;
    const PostingRow cells = window_.Row(row);
    const RecordKind kind = RecordKindOf(CaseKindOf(cells.caseKind));
    if (kind == RecordKind::None) continue;
    const bool built = kind == RecordKind::Sale
                           ? builder.BuildSaleRecord(cells, row, ++position, records)
                           : builder.BuildBookingRecord(cells, row, ++position, records);
    if (!built) return -1;
    codes.push_back(window_.TransactionCode(row));
  }
  return position + 1;
}

void PostingRun::HandOver(Host& host, const std::string& range, std::string& records,
                          const std::vector<std::string>& codes) {
  if (!records.empty()) records.pop_back();  // the last line goes without its line feed
  // The host would refuse it, and a text this large could not even cross the bus (a D-Bus
  // message carries at most 128 MiB): nothing is sent.
  if (records.size() > maxBatchBytes_) {
    screen_.ShowMessage(posting_text::BatchTooLarge(records.size(), maxBatchBytes_),
                        MsgButtons::Ok);
    return;
  }
  const auto postedRows = static_cast<std::int32_t>(codes.size());
  // The number the records were built from (remembered, no further call); the host refuses
  // the whole batch when another posting has moved the range on since.
  const std::int32_t firstNumber = postedRows > 0 ? host.GetDocumentNumber(range) : 0;
  const std::int16_t result = host.PostBatch(records, range, firstNumber, postedRows, codes);
  if (result != 0) {
    const std::string hostText = host.GetErrorText(result);
    screen_.ShowMessage(posting_text::BatchRefused(result, hostText), MsgButtons::Ok);
    return;
  }
  screen_.ShowMessage(posting_text::kPosted, MsgButtons::Ok);
}
