#include "cli/ImportReport.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

#include "app/MemoryFields.h"
#include "cli/OutputText.h"
#include "import/ImportColumns.h"
#include "import/ImportContext.h"
#include "import/ImportMessages.h"
#include "import/ReconciliationText.h"
#include "import/RowVerdictText.h"
#include "import/StatementLookup.h"
#include "import/TransactionCodes.h"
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

// The data rows: a statement of field names alone fills the table with one empty row.
int DataRows(const ImportSession& session) {
  const int statementRows = static_cast<int>(session.Statement().size()) - 1;
  return std::clamp(statementRows, 0, session.Table().GetItemCount());
}

// The last column: why a row fails, where a row the host knows was booked, or the event a row
// belongs to.
std::string Reason(const ReportRow& row) {
  if (!row.passed) return row.reason;
  return row.posted ? import_text::AlreadyPosted(*row.posted) : row.linked;
}

// What the window's tool tips say of a row's event; empty for a row of its own.
std::string LinkedText(const ImportSession& session, const LinkedRows& links, int row) {
  if (const ConvertedAmounts* converted = links.Converted(row)) {
    return import_text::ConvertedPaymentTip(*converted);
  }
  const StatementTable& statement = session.Statement();
  const RowLink link = links.Of(row);
  if (link.role == LinkRole::None) return {};
  if (link.role == LinkRole::ReachesPast) {
    return import_text::EventReachesPastTip(StatementField(statement, links.LinkColumn(), row));
  }
  const std::string_view code = StatementField(
      statement, FindStatementColumn(statement, kTransactionCodeColumn), link.partner);
  return import_text::LinkedRowTip(link.role, link.partner, code);
}

// With a balance column, a last column says why a row differs from its step in PayPal's balance.
std::vector<std::string> LineCells(const ImportReport& report, ReportRow row) {
  std::vector<std::string> line;
  line.reserve(report.titles.size() + 3);
  line.push_back(std::to_string(row.number));
  std::move(row.cells.begin(), row.cells.end(), std::back_inserter(line));
  line.push_back(Reason(row));
  if (report.paypal) line.push_back(std::move(row.paypalGap));
  return line;
}

std::vector<std::string> HeaderCells(const ImportReport& report) {
  std::vector<std::string> line{kRowTitle};
  line.insert(line.end(), report.titles.begin(), report.titles.end());
  line.emplace_back(kReasonTitle);
  if (report.paypal) line.emplace_back(kGapTitle);
  return line;
}

std::string JsonOptional(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

// Where the books differ from PayPal and the month ends say where the books stand only when a
// host gave the balances.
PaypalSummary MakePaypalSummary(const Reconciliation& reconciliation,
                                const ImportSession::RowsOutcome& filled) {
  PaypalSummary summary;
  summary.before = CentsText(reconciliation.paypalBefore);
  summary.after = CentsText(reconciliation.paypalAfter);
  const auto& booksBefore = filled.balanceBefore;
  if (booksBefore && *booksBefore != reconciliation.paypalBefore) {
    summary.beforeDiffers = BalanceBeforeDiffers(*booksBefore, reconciliation.paypalBefore);
  }
  if (filled.balanceAfter && *filled.balanceAfter != reconciliation.paypalAfter) {
    summary.afterDiffers =
        BalanceAfterDiffers(*filled.balanceAfter, reconciliation.paypalAfter, reconciliation);
  }
  summary.gapRows = static_cast<int>(reconciliation.gaps.size());
  if (summary.gapRows > 0) {
    summary.gapSummary = GapRowsSummary(reconciliation);
    summary.gapSum = CentsText(GapSum(reconciliation));
    summary.gapsCancel = GapSum(reconciliation) == 0;
  }
  for (const MonthEnd& end : reconciliation.monthEnds) {
    PaypalMonthEnd line{end.month, CentsText(end.paypalCents), std::nullopt};
    if (booksBefore) line.books = CentsText(*booksBefore + end.bookedCents);
    summary.monthEnds.push_back(std::move(line));
  }
  return summary;
}

void WritePaypalSummaryText(const PaypalSummary& paypal, std::ostream& out) {
  out << kPaypalBeforeLabel << ": " << paypal.before << '\n'
      << kPaypalAfterLabel << ": " << paypal.after << '\n';
  if (paypal.beforeDiffers) out << *paypal.beforeDiffers << '\n';
  if (paypal.afterDiffers) out << *paypal.afterDiffers << '\n';
  if (paypal.gapRows > 0) out << kGapLabel << ": " << paypal.gapSummary << '\n';
  for (const PaypalMonthEnd& end : paypal.monthEnds) {
    out << "Monatsende " << end.month << ": laut Paypal " << end.paypal;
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

}  // namespace

ImportReport MakeImportReport(ImportSession& session, const std::string& statementPath,
                              const MemoryFields& fields,
                              const ImportSession::RowsOutcome& filled) {
  ImportReport report;
  report.statement = statementPath;
  report.attached = session.IsAttached();
  if (report.attached) {
    report.balanceBefore = fields.balanceBefore;
    report.balanceAfter = fields.balanceAfter;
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
    if (session.RowFailedCheck(row))
      reasons.emplace(row, OkToolTip(session.CheckRow(row, context)));
  }
  report.failedRows = static_cast<int>(reasons.size());
  report.postedRows = static_cast<int>(session.PostedRows().PostedCount());

  std::vector<RowGap> gaps;
  if (filled.paypal) {
    report.paypal = MakePaypalSummary(*filled.paypal, filled);
    gaps = filled.paypal->gaps;  // in table order
  }
  report.linkColumn = context.Links().HasLinkColumn();
  report.row = [&session, reasons = std::move(reasons), gaps = std::move(gaps),
                links = context.SharedLinks()](int row) {
    const CellTable& cells = session.Table();
    ReportRow line;
    line.number = row + 1;
    line.active = session.IsRowActive(row);
    if (const auto reason = reasons.find(row); reason != reasons.end()) {
      line.passed = false;
      line.reason = reason->second;
    }
    line.posted = session.PostedRows()[static_cast<std::size_t>(row)];
    line.cells.reserve(kColumns.size());
    for (const ReportColumn& column : kColumns) {
      line.cells.push_back(cells.GetItemText(row, column.tableColumn));
    }
    const auto gap = std::lower_bound(gaps.begin(), gaps.end(), row,
                                      [](const RowGap& g, int r) { return g.row < r; });
    if (gap != gaps.end() && gap->row == row) line.paypalGap = RowGapReason(*gap);
    line.linked = LinkedText(session, *links, row);
    return line;
  };
  return report;
}

void WriteReportText(const ImportReport& report, std::ostream& out) {
  // The widths first, from the rows made once for that; then the rows made again and written.
  const std::vector<std::string> header = HeaderCells(report);
  std::vector<std::size_t> widths(header.size(), 0);
  auto widen = [&widths](const std::vector<std::string>& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      widths[i] = std::max(widths[i], CountCodePoints(line[i]));
    }
  };
  widen(header);
  for (int row = 0; row < report.rowCount; ++row) widen(LineCells(report, report.row(row)));
  std::string text;
  auto write = [&](const std::vector<std::string>& line) {
    text.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) text += "  ";
      // The row number right-aligned, then the table's own alignment; the reasons left, the
      // last one unpadded.
      if (i == 0) {
        AppendPadded(text, line[i], widths[i], false);
      } else if (i + 1 < line.size()) {
        AppendPadded(text, line[i], widths[i],
                     i > report.alignLeft.size() || report.alignLeft[i - 1]);
      } else {
        text += line[i];
      }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text += '\n';
    out << text;
  };
  write(header);
  for (int row = 0; row < report.rowCount; ++row) write(LineCells(report, report.row(row)));
  out << '\n'
      << "Zeilen: " << report.rowCount << ", aktiv: " << report.activeRows
      << ", fehlerhaft: " << report.failedRows;
  if (report.attached) out << ", bereits gebucht: " << report.postedRows;
  out << '\n';
  if (report.balanceBefore) out << kBalanceBeforeLabel << ": " << *report.balanceBefore << '\n';
  if (report.balanceAfter) out << kBalanceAfterLabel << ": " << *report.balanceAfter << '\n';
  if (report.paypal) WritePaypalSummaryText(*report.paypal, out);
}

void WriteReportCsv(const ImportReport& report, std::ostream& out) {
  auto write = [&](const std::vector<std::string>& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) out << ',';
      out << CsvField(line[i]);
    }
    out << '\n';
  };
  write(HeaderCells(report));
  for (int row = 0; row < report.rowCount; ++row) write(LineCells(report, report.row(row)));
}

void WriteReportJson(const ImportReport& report, std::ostream& out) {
  out << "{\"statement\": " << JsonString(report.statement)
      << ",\n \"attached\": " << (report.attached ? "true" : "false")
      << ",\n \"balanceBefore\": " << JsonOptional(report.balanceBefore)
      << ",\n \"balanceAfter\": " << JsonOptional(report.balanceAfter)
      << ",\n \"activeRows\": " << report.activeRows << ",\n \"failedRows\": " << report.failedRows
      << ",\n \"postedRows\": " << report.postedRows << ",\n \"rows\": [";
  for (int r = 0; r < report.rowCount; ++r) {
    const ReportRow row = report.row(r);
    out << (r == 0 ? "\n  " : ",\n  ") << "{\"row\": " << row.number
        << ", \"active\": " << (row.active ? "true" : "false")
        << ", \"passed\": " << (row.passed ? "true" : "false");
    for (std::size_t i = 0; i < report.keys.size(); ++i) {
      out << ", \"" << report.keys[i] << "\": " << JsonString(row.cells[i]);
    }
    out << ", \"reason\": " << (row.passed ? "null" : JsonString(row.reason));
    if (report.linkColumn) {
      out << ", \"linked\": " << (row.linked.empty() ? "null" : JsonString(row.linked));
    }
    if (report.paypal) {
      out << ", \"paypalGap\": " << (row.paypalGap.empty() ? "null" : JsonString(row.paypalGap));
    }
    out << ", \"posted\": ";
    if (row.posted) {
      out << "{\"code\": " << JsonString(row.posted->code)
          << ", \"range\": " << JsonString(row.posted->range)
          << ", \"number\": " << row.posted->number << '}';
    } else {
      out << "null";
    }
    out << '}';
  }
  out << (report.rowCount == 0 ? "]" : "\n ]");
  WritePaypalSummaryJson(report.paypal, out);
  out << "}\n";
}
