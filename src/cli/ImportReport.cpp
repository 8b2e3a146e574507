#include "cli/ImportReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>

#include "cli/OutputText.h"
#include "import/ImportColumns.h"
#include "import/ImportContext.h"
#include "import/ImportMessages.h"
#include "import/ReconciliationText.h"
#include "import/RowVerdictText.h"
#include "posting/BalanceText.h"
#include "session/ImportSession.h"
#include "text/Text.h"

namespace {

struct ReportColumn {
  int tableColumn;
  const char* key;
};

// The table's columns that the report shows, in the table's order; the "Aktiv" box is told by
// the empty "Ok?" cell of an inactive row and by the JSON field "active".
constexpr std::array<ReportColumn, 9> kColumns = {{{col::kOk, "ok"},
                                                   {col::kCase, "case"},
                                                   {col::kDebit, "debit"},
                                                   {col::kCredit, "credit"},
                                                   {col::kFeeAccount, "feeAccount"},
                                                   {col::kDate, "date"},
                                                   {col::kGross, "gross"},
                                                   {col::kFee, "fee"},
                                                   {col::kText, "text"}}};

// The window's title of the text column invites editing, which a terminal cannot offer.
constexpr const char* kTextTitle = "Buchungstext";
constexpr const char* kRowTitle = "Zeile";
constexpr const char* kReasonTitle = "Grund";
constexpr const char* kBalanceBeforeLabel = "Saldo Paypal-Konto vor Kontoauszugsimport";
constexpr const char* kBalanceAfterLabel = "Saldo Paypal-Konto nach Kontoauszugsimport";
constexpr const char* kPaypalBeforeLabel = "Guthaben laut Paypal vor dem Kontoauszug";
constexpr const char* kPaypalAfterLabel = "Guthaben laut Paypal nach dem Kontoauszug";
constexpr const char* kGapLabel = "Abweichung zum Paypal-Guthaben";
constexpr const char* kGapTitle = "Paypal-Guthaben";
// A column is padded to its longest cell up to this many characters; a longer cell runs past its
// column instead of widening every line (one 100 KB field padded each of 20,000 lines to it).
constexpr std::size_t kMaxPaddedWidth = 60;

// The data rows: a statement of field names alone fills the table with one empty row.
int DataRows(const ImportSession& session) {
  const int statementRows = static_cast<int>(session.Statement().size()) - 1;
  return std::clamp(statementRows, 0, session.Table().GetItemCount());
}

// The last column: why a row fails, where a row the host knows was booked, or the event a row
// belongs to. A text to make is made into made.
std::string_view Reason(const ReportRow& row, std::string& made) {
  if (!row.passed) return row.reason;
  if (!row.posted) return row.linked;
  made = import_text::AlreadyPosted(*row.posted);
  return made;
}

// A report line's cells: the row's number, its cells, the reason and, with a balance column, why
// the row differs from its step in PayPal's balance. The views stay valid until the next row is
// made into the same ReportRow.
class LineCells {
 public:
  explicit LineCells(const ImportReport& report) : report_(report) {}

  // Data row r made, as a line.
  const std::vector<std::string_view>& Make(int r) {
    report_.makeRow(r, row_);
    const auto written =
        std::to_chars(number_.data(), number_.data() + number_.size(), row_.number);
    cells_.clear();
    cells_.emplace_back(number_.data(), static_cast<std::size_t>(written.ptr - number_.data()));
    cells_.insert(cells_.end(), row_.cells.begin(), row_.cells.end());
    cells_.push_back(Reason(row_, reason_));
    if (report_.paypal) cells_.emplace_back(row_.paypalGap);
    // Statement texts reach a terminal: what they hold is shown, never obeyed.
    escaped_.resize(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i)
      cells_[i] = EscapedControls(cells_[i], escaped_[i]);
    return cells_;
  }

 private:
  const ImportReport& report_;
  ReportRow row_;
  std::array<char, 16> number_{};
  std::string reason_;
  std::vector<std::string_view> cells_;
  std::vector<std::string> escaped_;  // per cell, its escaped text when it needs one
};

std::vector<std::string> HeaderCells(const ImportReport& report) {
  std::vector<std::string> line{kRowTitle};
  line.insert(line.end(), report.titles.begin(), report.titles.end());
  line.emplace_back(kReasonTitle);
  if (report.paypal) line.emplace_back(kGapTitle);
  return line;
}

// A balance of the books as its line shows it; empty when the books gave none.
std::string BalanceLine(const std::optional<std::int64_t>& cents) {
  return cents ? CentsText(*cents) : std::string();
}

std::string JsonOptional(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

void AppendJsonOrNull(std::string& out, bool null, std::string_view text) {
  if (null) {
    out += "null";
  } else {
    AppendJsonString(out, text);
  }
}

// Where the books differ from PayPal and the month ends say where the books stand only when a
// host gave the balances.
PaypalSummary MakePaypalSummary(const Reconciliation& reconciliation,
                                const ImportSession::RowsOutcome& filled) {
  PaypalBalanceTexts texts = MakePaypalBalanceTexts(
      reconciliation, {filled.balanceBefore, filled.balanceAfter, filled.inBatch});
  PaypalSummary summary;
  summary.before = std::move(texts.before.text);
  summary.after = std::move(texts.after.text);
  if (!texts.before.differs.empty()) summary.beforeDiffers = std::move(texts.before.differs);
  if (!texts.after.differs.empty()) summary.afterDiffers = std::move(texts.after.differs);
  summary.gapRows = static_cast<int>(reconciliation.gaps.size());
  if (summary.gapRows > 0) {
    summary.gapSummary = GapRowsSummary(reconciliation);
    summary.gapSum = CentsText(GapSum(reconciliation));
    summary.gapsCancel = GapSum(reconciliation) == 0;
  }
  for (std::size_t i = 0; i < reconciliation.monthEnds.size(); ++i) {
    const MonthEnd& end = reconciliation.monthEnds[i];
    PaypalMonthEnd line{end.month, CentsText(end.paypalCents), std::nullopt};
    if (const auto& books = texts.monthEndBooks[i]) line.books = CentsText(*books);
    summary.monthEnds.push_back(std::move(line));
  }
  return summary;
}

void WritePaypalSummaryText(const PaypalSummary& paypal, std::ostream& out) {
  out << kPaypalBeforeLabel << ": " << paypal.before << '\n'
      << kPaypalAfterLabel << ": " << paypal.after << '\n';
  if (paypal.beforeDiffers) out << *paypal.beforeDiffers << '\n';
  if (paypal.afterDiffers) out << *paypal.afterDiffers << '\n';
  // Rows whose differences cancel out (a hold and its release) explain nothing.
  if (!paypal.gapsCancel) out << kGapLabel << ": " << paypal.gapSummary << '\n';
  for (const PaypalMonthEnd& end : paypal.monthEnds) {
    std::string escaped;
    out << "Monatsende " << EscapedControls(end.month, escaped) << ": laut Paypal " << end.paypal;
    if (end.books) out << ", Buchhaltung " << *end.books;
    out << '\n';
  }
}

void WritePaypalSummaryJson(const std::optional<PaypalSummary>& paypal, std::ostream& out) {
  if (!paypal) return;
  out << ",\n \"paypal\": {\"before\": " << JsonString(paypal->before)
      << ", \"after\": " << JsonString(paypal->after)
      << ", \"beforeDiffers\": " << JsonOptional(paypal->beforeDiffers)
      << ", \"afterDiffers\": " << JsonOptional(paypal->afterDiffers)
      << ", \"gapRows\": " << paypal->gapRows
      << ", \"gapSum\": " << (paypal->gapRows > 0 ? JsonString(paypal->gapSum) : "null")
      << ", \"monthEnds\": [";
  for (std::size_t i = 0; i < paypal->monthEnds.size(); ++i) {
    const PaypalMonthEnd& end = paypal->monthEnds[i];
    out << (i == 0 ? "" : ", ") << "{\"month\": " << JsonString(end.month)
        << ", \"paypal\": " << JsonString(end.paypal) << ", \"books\": " << JsonOptional(end.books)
        << '}';
  }
  out << "]}";
}

// One line of the text report: each cell but the last padded to its column's width, on the
// side alignLeft gives; no blanks at the end. Written in place, into room for the longest the
// line can be. Most lines end in empty cells, whose padding would only be cut off again: the
// line's writing ends with its last cell that has a text.
void AppendTextLine(std::string& text, const std::vector<std::string_view>& line,
                    const std::vector<std::size_t>& widths, const std::vector<char>& alignLeft) {
  std::size_t cells = line.size();
  while (cells > 1 && line[cells - 1].empty()) --cells;
  std::size_t room = 1;
  for (std::size_t i = 0; i < cells; ++i) room += 2 + line[i].size() + widths[i];
  const std::size_t start = text.size();
  text.resize(start + room);
  char* const begin = text.data() + start;
  char* at = begin;
  for (std::size_t i = 0; i < cells; ++i) {
    if (i > 0) at = std::fill_n(at, 2, ' ');
    if (i + 1 == line.size() || (i + 1 == cells && alignLeft[i])) {
      at = std::copy(line[i].begin(), line[i].end(), at);
    } else {
      at = WritePadded(at, line[i], widths[i], alignLeft[i] != 0);
    }
  }
  while (at != begin && at[-1] == ' ') --at;
  *at++ = '\n';
  text.resize(start + static_cast<std::size_t>(at - begin));
}

void AppendCsvLine(std::string& text, const std::vector<std::string_view>& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) text += ',';
    AppendCsvField(text, line[i]);
  }
  text += '\n';
}

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

}  // namespace

ImportReport MakeImportReport(ImportSession& session, const std::string& statementPath,
                              const ImportSession::RowsOutcome& filled,
                              const std::map<int, PostingOutcome>& refusals) {
  ImportReport report;
  report.statement = statementPath;
  report.attached = session.IsAttached();
  if (report.attached) {
    report.balanceBefore = BalanceLine(filled.balanceBefore);
    report.balanceAfter = BalanceLine(filled.balanceAfter);
    if (filled.inBatch && *filled.inBatch != 0) report.inBatch = *filled.inBatch;
  }
  const CellTable& table = session.Table();
  for (const ReportColumn& column : kColumns) {
    const ColumnSpec& spec = table.Column(column.tableColumn);
    report.titles.push_back(column.tableColumn == col::kText ? kTextTitle : spec.title);
    report.alignLeft.push_back(spec.alignment != Alignment::Right);
    report.keys.emplace_back(column.key);
  }

  // The few rows that fail keep their reason; every other row is made from the table when written.
  const ImportContext context = session.MakeContext();
  report.rowCount = DataRows(session);
  std::map<int, std::string> reasons;
  for (int row = 0; row < report.rowCount; ++row) {
    if (!session.IsRowActive(row)) continue;
    ++report.activeRows;
    if (session.RowFailedCheck(row)) {
      reasons.emplace(row, OkToolTip(session.CheckRow(row, context)));
    } else if (const auto refusal = refusals.find(row); refusal != refusals.end()) {
      reasons.emplace(row, PostingMessage(refusal->second));
    }
  }
  report.failedRows = static_cast<int>(reasons.size());
  report.postedRows = static_cast<int>(session.PostedRows().PostedCount());

  std::vector<RowGap> gaps;
  if (filled.paypal) {
    report.paypal = MakePaypalSummary(*filled.paypal, filled);
    gaps = filled.paypal->gaps;  // in table order
  }
  report.linkColumn = context.Links().HasLinkColumn();
  report.makeRow = [&session, reasons = std::move(reasons), gaps = std::move(gaps),
                    links = context.SharedLinks()](int row, ReportRow& line) {
    const CellTable& cells = session.Table();
    line.number = row + 1;
    line.active = session.IsRowActive(row);
    const auto reason = reasons.find(row);
    line.passed = reason == reasons.end();
    line.reason = line.passed ? std::string_view() : std::string_view(reason->second);
    line.posted = session.PostedRows()[static_cast<std::size_t>(row)];
    line.cells.resize(kColumns.size());
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      line.cells[i] = cells.ItemText(row, kColumns[i].tableColumn);
    }
    const auto gap = std::lower_bound(gaps.begin(), gaps.end(), row,
                                      [](const RowGap& g, int r) { return g.row < r; });
    line.paypalGap.clear();
    if (gap != gaps.end() && gap->row == row) line.paypalGap = RowGapReason(*gap);
    line.linked = import_text::RowEventTip(*links, session.Statement(), row);
  };
  return report;
}

void WriteReportText(const ImportReport& report, std::ostream& out) {
  // The widths first, from the rows made once for that; then the rows made again and written.
  // The last column is never padded, so its width is never needed.
  const std::vector<std::string> header = HeaderCells(report);
  std::vector<std::size_t> widths(header.size(), 0);
  const std::size_t padded = header.size() - 1;
  auto widen = [&widths, padded](const std::vector<std::string_view>& line) {
    for (std::size_t i = 0; i < padded; ++i) {
      // A text has no more code points than bytes: one no longer than the width cannot widen it.
      if (line[i].size() > widths[i] && widths[i] < kMaxPaddedWidth) {
        widths[i] = std::clamp(CountCodePoints(line[i]), widths[i], kMaxPaddedWidth);
      }
    }
  };
  widen(Views(header));
  LineCells cells(report);
  for (int row = 0; row < report.rowCount; ++row) widen(cells.Make(row));
  // The row number right-aligned, then the table's own alignment; the reasons left.
  std::vector<char> alignLeft(header.size());
  for (std::size_t i = 1; i < header.size(); ++i) {
    alignLeft[i] = i > report.alignLeft.size() || report.alignLeft[i - 1];
  }

  ChunkedOutput chunks(out);
  std::string& text = chunks.Text();
  AppendTextLine(text, Views(header), widths, alignLeft);
  for (int row = 0; row < report.rowCount; ++row) {
    AppendTextLine(text, cells.Make(row), widths, alignLeft);
    chunks.Written();
  }
  chunks.Flush();
  out << '\n'
      << "Zeilen: " << report.rowCount << ", aktiv: " << report.activeRows
      << ", fehlerhaft: " << report.failedRows;
  if (report.attached) out << ", bereits gebucht: " << report.postedRows;
  out << '\n';
  if (report.balanceBefore) out << kBalanceBeforeLabel << ": " << *report.balanceBefore << '\n';
  if (report.balanceAfter) out << kBalanceAfterLabel << ": " << *report.balanceAfter << '\n';
  if (report.inBatch) out << InBatchNote(*report.inBatch) << '\n';
  if (report.paypal) WritePaypalSummaryText(*report.paypal, out);
}

void WriteReportCsv(const ImportReport& report, std::ostream& out) {
  ChunkedOutput chunks(out);
  AppendCsvLine(chunks.Text(), Views(HeaderCells(report)));
  LineCells cells(report);
  for (int row = 0; row < report.rowCount; ++row) {
    AppendCsvLine(chunks.Text(), cells.Make(row));
    chunks.Written();
  }
  chunks.Flush();
}

void WriteReportJson(const ImportReport& report, std::ostream& out) {
  out << "{\"statement\": " << JsonString(report.statement)
      << ",\n \"attached\": " << (report.attached ? "true" : "false")
      << ",\n \"balanceBefore\": " << JsonOptional(report.balanceBefore)
      << ",\n \"balanceAfter\": " << JsonOptional(report.balanceAfter) << ",\n \"inBatch\": "
      << (report.inBatch ? JsonString(CentsText(*report.inBatch)) : std::string("null"))
      << ",\n \"activeRows\": " << report.activeRows << ",\n \"failedRows\": " << report.failedRows
      << ",\n \"postedRows\": " << report.postedRows << ",\n \"rows\": [";
  ChunkedOutput chunks(out);
  std::string& text = chunks.Text();
  ReportRow row;
  for (int r = 0; r < report.rowCount; ++r) {
    report.makeRow(r, row);
    text += r == 0 ? "\n  " : ",\n  ";
    text += "{\"row\": ";
    text += std::to_string(row.number);
    text += ", \"active\": ";
    text += row.active ? "true" : "false";
    text += ", \"passed\": ";
    text += row.passed ? "true" : "false";
    for (std::size_t i = 0; i < report.keys.size(); ++i) {
      text += ", \"";
      text += report.keys[i];
      text += "\": ";
      AppendJsonString(text, row.cells[i]);
    }
    text += ", \"reason\": ";
    AppendJsonOrNull(text, row.passed, row.reason);
    if (report.linkColumn) {
      text += ", \"linked\": ";
      AppendJsonOrNull(text, row.linked.empty(), row.linked);
    }
    if (report.paypal) {
      text += ", \"paypalGap\": ";
      AppendJsonOrNull(text, row.paypalGap.empty(), row.paypalGap);
    }
    text += ", \"posted\": ";
    if (row.posted) {
      text += "{\"code\": ";
      AppendJsonString(text, row.posted->code);
      text += ", \"range\": ";
      AppendJsonString(text, row.posted->range);
      text += ", \"number\": ";
      text += std::to_string(row.posted->number);
      text += '}';
    } else {
      text += "null";
    }
    text += '}';
    chunks.Written();
  }
  chunks.Flush();
  out << (report.rowCount == 0 ? "]" : "\n ]");
  WritePaypalSummaryJson(report.paypal, out);
  out << "}\n";
}
