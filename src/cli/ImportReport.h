#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "posting/PostingOutcome.h"
#include "session/ImportSession.h"

// The import table as check prints it: for each data row its number, the cells the window
// shows, whether the row is active and passes the row check, and the reason it fails. The texts
// are views, into the session's table or the report's own texts: they stay valid until the next
// row is made into the same ReportRow (the table makes a row's booking text when it is read).
struct ReportRow {
  int number = 0;  // from 1, as the window's messages count
  bool active = false;
  bool passed = true;
  std::vector<std::string_view> cells;      // in the order of ImportReport::titles
  std::string_view reason;                  // the "Ok?" cell's tool tip, for a failing row
  std::optional<PostedTransaction> posted;  // booked already, by the host's answer at the fill
  std::string paypalGap;  // why it is booked otherwise than it moves PayPal's balance
  std::string linked;     // the row's event: a converted payment's foreign amounts, or the row
                          // a conversion, hold, reversal or cart item goes with
};

// PayPal's balance at the end of a month, and the books' after the rows booked up to there
// (attached only).
struct PaypalMonthEnd {
  std::string month, paypal;
  std::optional<std::string> books;
};

// PayPal's own balance from the statement's balance column, as check prints it: before and after,
// where the books differ from it, the rows that explain a difference, and the month ends.
struct PaypalSummary {
  std::string before, after;
  std::optional<std::string> beforeDiffers, afterDiffers;  // attached only, as the window says
  int gapRows = 0;
  std::string gapSummary;  // "3 Zeilen erklären zusammen -61,12"; empty without such rows
  std::string gapSum;
  std::vector<PaypalMonthEnd> monthEnds;  // oldest first
  bool gapsCancel = true;  // the rows' differences add up to nothing (a hold and its release)
  // Whether the books part from PayPal: before or after the import, or, without a host, by the
  // rows' differences.
  bool Differs() const { return beforeDiffers || afterDiffers || !gapsCancel; }
};

// The report is written as it is read: each row is made when a writer asks for it, so that no
// writer holds the whole table a second time, and into the same ReportRow each time, so that a
// row costs no allocation.
struct ImportReport {
  std::string statement;
  std::vector<std::string> titles;  // "Ok?" to the booking text
  std::vector<bool> alignLeft;      // per title
  std::vector<std::string> keys;    // per title, for JSON
  int rowCount = 0;
  // Makes data row row (from 0) into line, in place of the row it held.
  std::function<void(int row, ReportRow& line)> makeRow;
  int activeRows = 0, failedRows = 0, postedRows = 0;
  bool attached = false;
  std::optional<std::string> balanceBefore, balanceAfter;  // attached only
  // The PayPal account's movement still in the host's batch; nothing when none or not told.
  std::optional<std::int64_t> inBatch;
  std::optional<PaypalSummary> paypal;  // with a balance column only
  bool linkColumn = false;              // the statement ties rows together; JSON then has "linked"
};

// The report of the session's table as the fill left it: a row fails when its "Ok?" mark says
// so, and only such rows are checked once more, for their reason; a row that passes fails too
// when posting would refuse it (refusals, from ImportSession::PostingRefusals), with the message
// posting gives. The balances are the fill's: the books' (attached only), and PayPal's beside
// them. The report reads the session when written: it must not outlive it. Statement texts are
// written with their control characters escaped (EscapedControls) in the text and CSV forms.
ImportReport MakeImportReport(ImportSession& session, const std::string& statementPath,
                              const ImportSession::RowsOutcome& filled,
                              const std::map<int, PostingOutcome>& refusals = {});

void WriteReportText(const ImportReport& report, std::ostream& out);
void WriteReportCsv(const ImportReport& report, std::ostream& out);
void WriteReportJson(const ImportReport& report, std::ostream& out);
