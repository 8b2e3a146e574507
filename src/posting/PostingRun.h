#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/HostLimits.h"
#include "host/Host.h"
#include "import/RowSource.h"
#include "kit/Screen.h"
#include "posting/BookingRecordBuilder.h"
#include "posting/PostingOutcome.h"

// What the posting run asks of the main window: its table's rows and the document-range box.
class PostingWindow : public RowSource {
 public:
  virtual PostingRow Row(int row) const = 0;
  // The row's "Brutto" cell alone, for a question that needs no more of it.
  virtual std::string GrossText(int row) const { return Row(row).gross; }
  virtual std::string RangeText() const = 0;
  // The row's value in the statement's currency column; empty when the statement has none.
  virtual std::string Currency(int row) const = 0;
  // The row's value in the statement's transaction code column; empty when the statement has
  // none.
  virtual std::string TransactionCode(int row) const = 0;
};

// Reads accountText as a decimal integer and asks the host whether that account exists.
bool AccountExists(Host& host, std::string_view accountText);
// The same, showing "Das Konto '...' in der n. Zeile existiert nicht!" when it does not.
bool CheckAccountExists(Host& host, Screen& screen, std::string_view accountText, int rowNumber);

// Command 1002: checks every active row, builds the records of all of them and hands them to the
// host in one call that also advances the document range by one per posted row, provided the
// range still stands where the records' numbers began, and stores the posted rows' transaction
// codes and gross amounts with them. When the host has booked one of the rows to post already
// (the same code and gross amount), the user is asked once whether to book such rows again. The
// first problem (or a "Nein") stops the run before anything reaches the host; so does a text
// larger than the host takes in one call. Within a run each distinct question is asked of the
// host once. The run shows only the question and its progress, which the user may cancel until
// the records are handed to the host; how it ended is its outcome (ShowPostingOutcome shows it).
// Host failures (HostError) pass through.
class PostingRun {
 public:
  // texts.range is replaced by the range box's text when the run starts. maxBatchBytes: the
  // host's limit, given smaller only by tests.
  PostingRun(PostingWindow& window, Host& host, Screen& screen, RecordTexts texts,
             std::size_t maxBatchBytes = host_limits::kMaxBatchBytes)
      : window_(window),
        host_(host),
        screen_(screen),
        texts_(std::move(texts)),
        maxBatchBytes_(maxBatchBytes) {}

  PostingOutcome Run();

 private:
  // Each returns the outcome that stops the run, or nothing to go on.
  std::optional<PostingOutcome> CheckRows(Host& host, int rowCount, int bookingYear);
  // RepostDeclined when a row to post was booked already and the user does not want it booked
  // again.
  std::optional<PostingOutcome> ConfirmRepost(Host& host, int rowCount);
  // postedRows gets each posted row's transaction code and gross amount, in order.
  std::optional<PostingOutcome> BuildRecords(Host& host, const std::string& range, int rowCount,
                                             std::string& records,
                                             std::vector<PostedRowKey>& postedRows);
  PostingOutcome HandOver(Host& host, const std::string& range, std::string& records,
                          const std::vector<PostedRowKey>& rows);
  // Cancelled once the user has asked to cancel; pass is 0 for the check, 1 for the records.
  std::optional<PostingOutcome> Advance(int pass, int row, int rowCount);

  PostingWindow& window_;
  Host& host_;
  Screen& screen_;
  RecordTexts texts_;
  std::size_t maxBatchBytes_;
  std::unique_ptr<Progress> progress_;
};
