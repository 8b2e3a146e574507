#include "posting/PostingRun.h"

#include <algorithm>
#include <string_view>

#include "host/MemoHost.h"
#include "host/PostedRows.h"
#include "import/BookingCase.h"
#include "import/CaseKind.h"
#include "import/Reconciliation.h"
#include "posting/PostingCheck.h"
#include "posting/RecordFormat.h"
#include "text/Text.h"

namespace {

constexpr const char* kPostingProgress = "Buchungen werden übergeben …";
// Rows between two looks at the progress.
constexpr int kRowsPerProgressStep = 1024;

// Room for the lines of every row at once, so that a long run appends without reallocating.
constexpr std::size_t kBytesPerRowEstimate = 160;

// How the host files the row once posted: its code with the gross amount the row books.
PostedRowKey RowKey(const PostingWindow& window, int row) {
  return {window.TransactionCode(row), window.GrossCents(row)};
}

}  // namespace

std::int64_t PostingWindow::GrossCents(int row) const {
  return AmountCents(Row(row).gross);
}

bool AccountExists(Host& host, std::string_view accountText) {
  return host.AccountExists(ReadDecimalInt(accountText)) != 0;
}

bool CheckAccountExists(Host& host, Screen& screen, std::string_view accountText, int rowNumber) {
  if (AccountExists(host, accountText)) return true;
  screen.ShowMessage(posting_text::UnknownAccount(accountText, rowNumber), MsgButtons::Ok);
  return false;
}

PostingOutcome PostingRun::Run() {
  // Without the host there is no year, no account, no number and no batch to check against.
  if (!host_.IsAttached()) return Stopped(PostingResult::Unattached, 0);
  progress_ = screen_.StartProgress(kPostingProgress);
  progress_->Advance(0, 1);
  MemoHost host(host_);  // this run's answers, asked once each
  const int bookingYear = host.GetBookingYear();
  const int rowCount = window_.RowCount();
  if (auto stop = CheckRows(host, rowCount, bookingYear)) return *stop;
  if (auto stop = ConfirmRepost(host, rowCount)) return *stop;

  WaitCursor waitCursor(screen_);
  const std::string range = window_.RangeText();
  std::string records;
  std::vector<PostedRowKey> postedRows;
  if (auto stop = BuildRecords(host, range, rowCount, records, postedRows)) return *stop;
  // Once the host has the batch, it may store it whatever the window does.
  progress_->EndCancelling();
  return HandOver(host, range, records, postedRows);
}

std::optional<PostingOutcome> PostingRun::Advance(int pass, int row, int rowCount) {
  if (row % kRowsPerProgressStep != 0) return std::nullopt;
  const auto steps = static_cast<std::size_t>(rowCount) * 2;
  const auto done = static_cast<std::size_t>(pass) * static_cast<std::size_t>(rowCount) +
                    static_cast<std::size_t>(row);
  if (progress_->Advance(done, steps)) return std::nullopt;
  return Stopped(PostingResult::Cancelled, 0);
}

std::optional<PostingOutcome> PostingRun::CheckRows(Host& host, int rowCount, int bookingYear) {
  PostingCheck check(window_, host, bookingYear, texts_);
  for (int row = 0; row < rowCount; ++row) {
    if (auto stop = Advance(0, row, rowCount)) return stop;
    if (!window_.IsRowActive(row)) continue;
    if (auto stop = check.BeforeRecords(row)) return stop;
  }
  return std::nullopt;
}

// Asked about the rows that will get records, as the second pass picks them.
std::optional<PostingOutcome> PostingRun::ConfirmRepost(Host& host, int rowCount) {
  auto keyOf = [&](std::size_t at) {
    const int row = static_cast<int>(at);
    if (!window_.IsRowActive(row)) return PostedRowKey{};
    if (!FindBookingCase(window_.Case(row))) return PostedRowKey{};
    return RowKey(window_, row);
  };
  const PostedRowMatches posted =
      FindPostedRows(host, static_cast<std::size_t>(std::max(rowCount, 0)), keyOf);
  if (posted.empty()) return std::nullopt;
  const int others = static_cast<int>(posted.size()) - 1;
  const int rowNumber = static_cast<int>(posted.front().first) + 1;
  const MsgAnswer answer = screen_.ShowMessage(
      posting_text::RepostQuestion(rowNumber, posted.front().second, others), MsgButtons::YesNo);
  if (answer == MsgAnswer::Yes) return std::nullopt;
  return Stopped(PostingResult::RepostDeclined, rowNumber);
}

std::optional<PostingOutcome> PostingRun::BuildRecords(Host& host, const std::string& range,
                                                       int rowCount, std::string& records,
                                                       std::vector<PostedRowKey>& postedRows) {
  RecordTexts texts = texts_;
  texts.range = range;
  BookingRecordBuilder builder(host, std::move(texts));
  records.reserve(static_cast<std::size_t>(rowCount) * kBytesPerRowEstimate);

  int position = -1;
  for (int row = 0; row < rowCount; ++row) {
    if (auto stop = Advance(1, row, rowCount)) return stop;
    if (!window_.IsRowActive(row)) continue;
    const PostingRow cells = window_.Row(row);
    if (!RowRecords(cells)) continue;
    if (!BuildRowRecords(builder, cells, row, ++position, records))
      return Stopped(PostingResult::RecordRefused, row + 1, builder.Refusal());
    postedRows.push_back(RowKey(window_, row));
  }
  return std::nullopt;
}

PostingOutcome PostingRun::HandOver(Host& host, const std::string& range, std::string& records,
                                    const std::vector<PostedRowKey>& rows) {
  if (!records.empty()) records.pop_back();  // the last line goes without its line feed
  // The host would refuse it, and a text this large could not even cross the bus (a D-Bus
  // message carries at most 128 MiB): nothing is sent.
  if (records.size() > maxBatchBytes_) {
    PostingOutcome stop = Stopped(PostingResult::BatchTooLarge, 0);
    stop.batchBytes = records.size();
    stop.maxBatchBytes = maxBatchBytes_;
    return stop;
  }
  const auto postedRows = static_cast<std::int32_t>(rows.size());
  // The number the records were built from (remembered, no further call); the host refuses
  // the whole batch when another posting has moved the range on since.
  const std::int32_t firstNumber = postedRows > 0 ? host.GetDocumentNumber(range) : 0;
  const std::int16_t result = host.PostBatch(records, range, firstNumber, postedRows, rows);
  if (result != 0) {
    PostingOutcome stop = Stopped(PostingResult::BatchRefused, 0);
    stop.hostError = result;
    stop.hostText = host.GetErrorText(result);
    return stop;
  }
  PostingOutcome posted;
  posted.postedRows = postedRows;
  posted.range = range;
  posted.firstNumber = firstNumber;
  return posted;
}
