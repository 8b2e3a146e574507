// The import table of a session: its columns, filling and renewing its rows, the row check and
// the marks it leaves, and the rows the host has booked already.
#include <algorithm>
#include <array>

#include "host/PostedRows.h"
#include "import/ImportColumns.h"
#include "import/ImportMessages.h"
#include "import/Reconciliation.h"
#include "import/RowVerdictText.h"
#include "import/StatementLookup.h"
#include "kit/Progress.h"
#include "kit/RowColours.h"
#include "session/ImportSession.h"
#include "text/Text.h"

namespace {

constexpr const char* kTextEditable = "Text editierbar";
// Rows filled between two looks at the progress: often enough for a prompt cancel, seldom
// enough to cost nothing.
constexpr int kRowsPerProgressStep = 4096;
// Rows filled before the room for all rows' texts is taken.
constexpr int kRowsForTextEstimate = 1000;

struct ColumnSetup {
  const char* title;
  Alignment alignment;
  int width;
};

constexpr std::array<ColumnSetup, col::kCount> kColumns = {{
    {"Ok?", Alignment::Left, 30},
    {"Aktiv", Alignment::Left, 55},
    {"Fallart", Alignment::Left, 95},
    {"Sollkonto", Alignment::Right, 55},
    {"Habenkonto", Alignment::Right, 70},
    {"Gebührenkto", Alignment::Right, 80},
    {"Datum", Alignment::Left, 70},
    {"Brutto", Alignment::Right, 70},
    {"Gebühren", Alignment::Right, 60},
    {"Buchungstext (kann editiert werden)", Alignment::Left, 695},
}};

constexpr std::string_view kFailedMark = "?";

std::string OkMark(int ruleNumber) {
  std::string mark = ">";
  if (ruleNumber != 0) mark += TwoDigits(ruleNumber);
  return mark;
}

}  // namespace

void ImportSession::InsertTableColumns() {
  for (const ColumnSetup& column : kColumns) {
    table_.InsertColumn(column.title, column.alignment, column.width);
  }
  table_.SetHeaderCheckbox(col::kActive, 0);
}

bool ImportSession::IsRowActive(int row) const {
  if (row < 0 || row >= table_.GetItemCount()) return false;
  // Compared exactly, unlike the other readers of the "Fallart" column (which fold A-Z): the
  // window has always taken only the very text detection writes as "inactive", so a cell that
  // reads "Ignorieren" or nothing at all keeps its row active.
  return table_.GetCheckbox(row, col::kActive) != 0 &&
         table_.ItemText(row, col::kCase) != CaseText(CaseKind::Ignore);
}

Colour ImportSession::RowTextColour(int row) const {
  const bool outside = row < 0 || row >= table_.GetItemCount();
  return outside || IsRowActive(row) ? Colour::WindowText() : row_colour::kInactiveText;
}

void ImportSession::SetRowText(int row, int column, std::string_view text) {
  table_.SetItemText(row, column, text, RowTextColour(row), row_colour::Background(row));
}

// ---- the row check and the marks ----

RowVerdict ImportSession::CheckRow(int row, const ImportContext& context) {
  RowVerdict verdict = context.CheckRow(table_, row);
  ShowRowVerdict(table_, row, verdict);
  return verdict;
}

bool ImportSession::RowFailedCheck(int row) const {
  return IsRowActive(row) && table_.GetItemText(row, col::kOk) == kFailedMark;
}

bool ImportSession::RefreshRow(int row, const ImportContext& context) {
  if (row < 0 || row >= table_.GetItemCount()) return false;
  const bool counts = MarkRow(row, context);
  const Colour text = RowTextColour(row), background = row_colour::Background(row);
  table_.SetItemText(row, col::kActive, "", text, background);
  for (int column = col::kCase; column <= col::kText; ++column) {
    table_.SetItemColours(row, column, text, background);
  }
  return counts;
}

// The "Ok?" mark of an active row's check, or none, and whether its text can be edited; whether
// the row counts (active and passed).
bool ImportSession::MarkRow(int row, const ImportContext& context) {
  if (!IsRowActive(row)) {
    SetRowText(row, col::kOk, "");
    table_.SetEditable(row, col::kText, false);
    return false;
  }
  const RowVerdict verdict = CheckRow(row, context);
  if (verdict.passed) {
    table_.SetItemText(row, col::kOk, OkMark(verdict.ruleNumber), kMarkText, kOkBackground);
  } else {
    table_.SetItemText(row, col::kOk, std::string(kFailedMark), kMarkText, kErrorBackground);
  }
  table_.SetEditable(row, col::kText, true);
  table_.SetItemToolTipText(row, col::kText, kTextEditable);
  return verdict.passed;
}

std::vector<bool> ImportSession::RefreshAllRows(const ImportContext& context) {
  RedrawLock lock(table_);
  std::vector<bool> counted(static_cast<std::size_t>(table_.GetItemCount()));
  for (int row = 0; row < table_.GetItemCount(); ++row) {
    counted[static_cast<std::size_t>(row)] = RefreshRow(row, context);
  }
  return counted;
}

// ---- filling ----

// One data row, in the order the texts depend on each other: the booking text and the case
// before the accounts, which read them.
bool ImportSession::FillRow(int row, const ImportContext& context) {
  table_.InsertItem(row, "", RowTextColour(row), row_colour::Background(row));
  table_.SetCheckbox(row, col::kActive, 1);
  DeactivatePostedRow(row);
  const RowAmounts amounts = context.Amounts(row);
  const CaseKind kind = context.DetectCase(row, amounts);
  const Colour background = row_colour::Background(row);
  table_.SetItemText(row, col::kCase, CaseText(kind), Colour::WindowText(), background);
  // The case may have made the row inactive: every cell takes the colours it leaves.
  const Colour text = RowTextColour(row);
  auto set = [&](int column, std::string_view value) {
    table_.SetItemText(row, column, value, text, background);
  };
  set(col::kActive, "");
  table_.SetItemColours(row, col::kCase, text, background);
  // The cell shows the text its source makes from the statement, which the rules read; the
  // table keeps the text it made last, for the row check to read again.
  table_.SetItemTextKey(row, col::kText, static_cast<std::uint32_t>(row), text, background);
  const std::string_view bookingText = table_.ItemText(row, col::kText);
  const std::string debit = context.DefaultDebitAccount(kind, amounts, bookingText);
  const std::string credit = context.DefaultCreditAccount(kind, amounts, bookingText);
  set(col::kDebit, debit);
  set(col::kCredit, credit);
  set(col::kFeeAccount, context.DefaultFeeAccount(kind, amounts));
  set(col::kDate, context.DateText(row));
  set(col::kGross, amounts.grossText);
  set(col::kFee, amounts.feeText);
  ShowLinkTips(row, context);
  return MarkRow(row, context);
}

// A converted payment names its foreign amounts in its "Gebühren" cell (the "Brutto" cell's tool
// tip is the reconciliation's); a row its event leaves out names the row it goes with where a
// booked row's tool tip would stand.
void ImportSession::ShowLinkTips(int row, const ImportContext& context) {
  const std::string tip = import_text::RowEventTip(context.Links(), statement_, row);
  if (tip.empty()) return;
  if (context.Links().Converted(row)) {
    table_.SetItemToolTipText(row, col::kFee, tip);
    return;
  }
  table_.SetItemToolTipText(row, col::kActive, tip);
  if (!IsRowActive(row)) table_.SetItemToolTipText(row, col::kText, tip);
}

ImportSession::RowsOutcome ImportSession::Fill(Progress* progress) {
  StartFill();
  return EndFill(progress);
}

void ImportSession::StartFill() {
  table_.DeleteAllItems();
  fill_.emplace(MakeContext());
  FillState& fill = *fill_;
  fill.rows = std::max(static_cast<int>(statement_.size()) - 1, 0);
  if (fill.rows == 0) {
    postedRows_ = PostedRowList();
    table_.InsertItem(0, "", Colour::WindowText(), Colour::Window());
    return;
  }
  fill.lookupFailure = LookUpPostedRows(fill.context);
  fill.counted.resize(static_cast<std::size_t>(fill.rows));
  table_.Reserve(static_cast<std::size_t>(fill.rows));
  // A million booking texts held in the table would add half again to the statement.
  table_.SetColumnTextSource(col::kText, fill.context.SharedBookingTexts());
}

bool ImportSession::FillRows(int end, Progress* progress) {
  FillState& fill = *fill_;
  end = std::min(end, fill.rows);
  RedrawLock lock(table_);
  for (int& row = fill.filled; row < end; ++row) {
    if (row % kRowsPerProgressStep == 0 && progress &&
        !progress->Advance(static_cast<std::size_t>(row), static_cast<std::size_t>(fill.rows))) {
      statement_.clear();
      savedValues_.lastImportFile = pathBeforeLoad_;
      StartFill();
      fill_->cancelled = true;
      return false;
    }
    fill.counted[static_cast<std::size_t>(row)] = FillRow(row, fill.context);
    if (row + 1 == kRowsForTextEstimate) ReserveTextsLike(row + 1, fill.rows);
  }
  return true;
}

ImportSession::RowsOutcome ImportSession::EndFill(Progress* progress) {
  // The views hear of the rows once the balances are made: they would hold room for every row
  // while the reconciliation holds its own.
  RedrawLock lock(table_);
  FillRows(kAllRows, progress);
  const FillState fill = std::move(*fill_);
  fill_.reset();
  RowsOutcome outcome;
  outcome.cancelled = fill.cancelled;
  ShowBalances(outcome, fill.context, fill.rows == 0 ? nullptr : &fill.counted);
  if (fill.rows == 0) return outcome;
  outcome.postedRows = static_cast<int>(postedRows_.PostedCount());
  outcome.hostFailure = fill.lookupFailure;
  return outcome;
}

// Every row, active or not, with the case detected now. The boxes stay as they are, except that
// rows the host has booked by now are deactivated again.
ImportSession::RowsOutcome ImportSession::Renew(Renewal renewal) {
  const ImportContext context = MakeContext();
  const std::exception_ptr lookupFailure = LookUpPostedRows(context);
  RowsOutcome outcome;
  {
    RedrawLock lock(table_);
    for (int row = 0; row < table_.GetItemCount(); ++row) {
      if (DeactivatePostedRow(row)) ++outcome.postedRows;
      RenewRow(renewal, row, context);
    }
  }
  outcome.hostFailure = lookupFailure;
  // The balance follows only when rows were deactivated.
  if (!lookupFailure && outcome.postedRows > 0) ShowBalances(outcome, context, nullptr);
  return outcome;
}

// The texts of all rows as the first ones promise, with an eighth to spare: growing the table's
// text by doubling would hold both copies for a moment and leave up to half of it unused.
void ImportSession::ReserveTextsLike(int rowsSoFar, int rows) {
  const std::size_t bytes =
      table_.TextBytes() / static_cast<std::size_t>(rowsSoFar) * static_cast<std::size_t>(rows);
  table_.ReserveTextBytes(bytes + bytes / 8);
}

void ImportSession::RenewRow(Renewal renewal, int row, const ImportContext& context) {
  const RowAmounts amounts = context.Amounts(row);
  const CaseKind kind = context.DetectCase(row, amounts);
  if (renewal == Renewal::Cases) {
    SetRowText(row, col::kCase, CaseText(kind));
  } else {
    const std::string& text = table_.GetItemText(row, col::kText);
    SetRowText(row, col::kDebit, context.DefaultDebitAccount(kind, amounts, text));
    SetRowText(row, col::kCredit, context.DefaultCreditAccount(kind, amounts, text));
    if (renewal == Renewal::Accounts) {
      SetRowText(row, col::kFeeAccount, context.DefaultFeeAccount(kind, amounts));
    }
  }
  RefreshRow(row, context);
}

void ImportSession::ShowBalances(RowsOutcome& outcome, const ImportContext& context,
                                 const std::vector<bool>* counted) {
  Balances balances = BalancesAfter(context, counted);
  outcome.balancesRenewed = true;
  outcome.balanceBefore = balances.before;
  outcome.balanceAfter = balances.after;
  outcome.inBatch = balances.inBatch;
  outcome.paypal = std::move(balances.paypal);
}

// ---- rows the host has booked already ----

std::exception_ptr ImportSession::LookUpPostedRows(const ImportContext& context) {
  const std::optional<std::size_t> codeColumn = context.CodeColumn();
  const std::size_t rows = codeColumn && statement_.size() > 1 ? statement_.size() - 1 : 0;
  // Each row's code with the gross amount the table shows for it, which the posting stores.
  auto keyOf = [&](std::size_t row) {
    const std::string_view code = StatementField(statement_, codeColumn, static_cast<int>(row));
    if (code.empty()) return PostedRowKey{};
    return PostedRowKey{std::string(code), context.GrossCents(static_cast<int>(row))};
  };
  try {
    postedRows_ = PostedRowList(rows, FindPostedRows(*host_, rows, keyOf));
  } catch (const HostError&) {
    postedRows_ = PostedRowList();
    return std::current_exception();
  }
  return nullptr;
}

bool ImportSession::DeactivatePostedRow(int row) {
  if (row < 0) return false;
  const PostedTransaction* posted = postedRows_.Find(static_cast<std::size_t>(row));
  if (!posted) return false;
  table_.SetCheckbox(row, col::kActive, 0);
  const std::string toolTip = import_text::AlreadyPosted(*posted);
  table_.SetItemToolTipText(row, col::kActive, toolTip);
  table_.SetItemToolTipText(row, col::kText, toolTip);
  return true;
}
