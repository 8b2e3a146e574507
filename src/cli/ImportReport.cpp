#include "cli/ImportReport.h"

#include <algorithm>
#include <array>

#include "app/MemoryFields.h"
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

// The data rows: a statement of field names alone fills the table with one empty row.
int DataRows(const ImportSession& session) {
  const int statementRows = static_cast<int>(session.Statement().size()) - 1;
  return std::clamp(statementRows, 0, session.Table().GetItemCount());
}

// The last column: why a row fails, or where a row the host knows was booked.
std::string Reason(const ReportRow& row) {
  if (!row.passed) return row.reason;
  return row.posted ? import_text::AlreadyPosted(*row.posted) : std::string();
}

std::vector<std::string> LineCells(const ImportReport& report, const ReportRow& row) {
  std::vector<std::string> line;
  line.reserve(report.titles.size() + 2);
  line.push_back(std::to_string(row.number));
  line.insert(line.end(), row.cells.begin(), row.cells.end());
  line.push_back(Reason(row));
  return line;
}

std::vector<std::string> HeaderCells(const ImportReport& report) {
  std::vector<std::string> line{kRowTitle};
  line.insert(line.end(), report.titles.begin(), report.titles.end());
  line.emplace_back(kReasonTitle);
  return line;
}

std::string JsonOptional(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

// The month ends say where the books stand only when a host gave the balance before.
PaypalSummary MakePaypalSummary(const Reconciliation& reconciliation,
                                const std::optional<std::int64_t>& booksBefore) {
  PaypalSummary summary{
      CentsText(reconciliation.paypalBefore), CentsText(reconciliation.paypalAfter), {}, {}};
  for (const RowGap& gap : reconciliation.gaps) summary.gaps.push_back(RowGapText(gap));
  for (const MonthEnd& end : reconciliation.monthEnds) {
    std::string line = "Monatsende " + end.month + ": laut Paypal " + CentsText(end.paypalCents);
    if (booksBefore) line += ", Buchhaltung " + CentsText(*booksBefore + end.bookedCents);
    summary.monthEnds.push_back(std::move(line));
  }
  return summary;
}

}  // namespace

int ImportReport::FailedRows() const {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const ReportRow& row) { return !row.passed; }));
}

int ImportReport::PostedRows() const {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const ReportRow& row) { return row.posted; }));
}

int ImportReport::ActiveRows() const {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const ReportRow& row) { return row.active; }));
}

ImportReport MakeImportReport(ImportSession& session, const std::string& statementPath,
                              const MemoryFields& fields) {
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

  const ImportContext context = session.MakeContext();
  const int rows = DataRows(session);
  report.rows.reserve(static_cast<std::size_t>(rows));
  std::vector<bool> counted(static_cast<std::size_t>(rows));  // for PayPal's balance, below
  for (int row = 0; row < rows; ++row) {
    ReportRow line;
    line.number = row + 1;
    line.active = session.IsRowActive(row);
    if (line.active) {
      const RowVerdict verdict = session.CheckRow(row, context);
      line.passed = verdict.passed;
      if (!line.passed) line.reason = OkToolTip(verdict);
      counted[static_cast<std::size_t>(row)] = line.passed;
    }
    if (static_cast<std::size_t>(row) < session.PostedRows().size())
      line.posted = session.PostedRows()[static_cast<std::size_t>(row)];
    for (const ReportColumn& column : kColumns) {
      line.cells.push_back(table.GetItemText(row, column.tableColumn));
    }
    report.rows.push_back(std::move(line));
  }
  if (const auto reconciliation = session.ReconcileWithPaypal(context, &counted)) {
    report.paypal = MakePaypalSummary(*reconciliation, session.LastBalanceBefore());
  }
  return report;
}

void WriteReportText(const ImportReport& report, std::ostream& out) {
  std::vector<std::vector<std::string>> lines{HeaderCells(report)};
  for (const ReportRow& row : report.rows) lines.push_back(LineCells(report, row));
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      widths[i] = std::max(widths[i], CountCodePoints(line[i]));
    }
  }
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) text += "  ";
      // The row number right-aligned, then the table's own alignment; the reason last, unpadded.
      if (i == 0) {
        text += Padded(line[i], widths[i], false);
      } else if (i + 1 < line.size()) {
        text += Padded(line[i], widths[i], report.alignLeft[i - 1]);
      } else {
        text += line[i];
      }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << '\n';
  }
  out << '\n'
      << "Zeilen: " << report.rows.size() << ", aktiv: " << report.ActiveRows()
      << ", fehlerhaft: " << report.FailedRows();
  if (report.attached) out << ", bereits gebucht: " << report.PostedRows();
  out << '\n';
  if (report.balanceBefore) out << kBalanceBeforeLabel << ": " << *report.balanceBefore << '\n';
  if (report.balanceAfter) out << kBalanceAfterLabel << ": " << *report.balanceAfter << '\n';
  if (!report.paypal) return;
  out << kPaypalBeforeLabel << ": " << report.paypal->before << '\n'
      << kPaypalAfterLabel << ": " << report.paypal->after << '\n';
  for (const std::string& gap : report.paypal->gaps) out << kGapLabel << ": " << gap << '\n';
  for (const std::string& end : report.paypal->monthEnds) out << end << '\n';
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
  for (const ReportRow& row : report.rows) write(LineCells(report, row));
}

void WriteReportJson(const ImportReport& report, std::ostream& out) {
  out << "{\"statement\": " << JsonString(report.statement)
      << ",\n \"attached\": " << (report.attached ? "true" : "false")
      << ",\n \"balanceBefore\": " << JsonOptional(report.balanceBefore)
      << ",\n \"balanceAfter\": " << JsonOptional(report.balanceAfter)
      << ",\n \"activeRows\": " << report.ActiveRows()
      << ",\n \"failedRows\": " << report.FailedRows()
      << ",\n \"postedRows\": " << report.PostedRows() << ",\n \"rows\": [";
  for (std::size_t r = 0; r < report.rows.size(); ++r) {
    const ReportRow& row = report.rows[r];
    out << (r == 0 ? "\n  " : ",\n  ") << "{\"row\": " << row.number
        << ", \"active\": " << (row.active ? "true" : "false")
        << ", \"passed\": " << (row.passed ? "true" : "false");
    for (std::size_t i = 0; i < report.keys.size(); ++i) {
      out << ", \"" << report.keys[i] << "\": " << JsonString(row.cells[i]);
    }
    out << ", \"reason\": " << (row.passed ? "null" : JsonString(row.reason));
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
  out << (report.rows.empty() ? "]}\n" : "\n ]}\n");
}
