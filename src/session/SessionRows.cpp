// The rows of a session: filling and renewing them, a user's edits, the row check and the marks
// it leaves, and the rows the host has booked already.
#include <algorithm>

#include "host/PostedRows.h"
#include "import/ImportColumns.h"
#include "import/StatementLookup.h"
#include "kit/Progress.h"
#include "session/ImportSession.h"

namespace {

// Rows filled between two looks at the progress: often enough for a prompt cancel, seldom
// enough to cost nothing.
constexpr int kRowsPerProgressStep = 4096;
// Rows filled before the room for all rows' texts is taken.
constexpr int kRowsForTextEstimate = 1000;

}  // namespace

void ImportSession::InsertTableColumns() {
  renderer_.InsertColumns();
}

void ImportSession::TakeEdit(const CellEdit& edit) {
  if (edit.column == col::kActive && edit.kind == CellEdit::Kind::HeaderCheck) {
    // No box stays no box.
    for (int row = 0; row < rows_.Count(); ++row) {
      if (rows_.Box(row) >= 0) rows_.SetBox(row, edit.check);
    }
  } else if (!rows_.Has(edit.row)) {
    return;
  } else if (edit.kind == CellEdit::Kind::Check && edit.column == col::kActive) {
    rows_.SetBox(edit.row, edit.check);
  } else if (edit.kind == CellEdit::Kind::Text) {
    rows_.Enter(edit.row, edit.column, edit.text);
  }
  renderer_.ShowEdit(edit);
}

// ---- the row check and the marks ----

RowVerdict ImportSession::CheckRow(int row, const ImportContext& context) {
  RowVerdict verdict = context.CheckRow(row, rows_.CaseShown(row), rows_.Entries(row));
  rows_.SetVerdict(row, verdict);
  renderer_.ShowVerdict(row, verdict);
  return verdict;
}

bool ImportSession::RefreshRow(int row, const ImportContext& context) {
  if (!rows_.Has(row)) return false;
  const bool counts = MarkRow(row, context);
  renderer_.ShowRowColours(row);
  return counts;
}

// The "Ok?" mark of an active row's check, or none; whether the row counts (active and passed).
bool ImportSession::MarkRow(int row, const ImportContext& context) {
  const bool counts = IsRowActive(row) && CheckRow(row, context).passed;
  renderer_.ShowMark(row);
  return counts;
}

std::vector<bool> ImportSession::RefreshAllRows(const ImportContext& context) {
  RedrawLock lock(table_);
  std::vector<bool> counted(static_cast<std::size_t>(rows_.Count()));
  for (int row = 0; row < rows_.Count(); ++row) {
    counted[static_cast<std::size_t>(row)] = RefreshRow(row, context);
  }
  return counted;
}

// ---- filling ----

// One data row, in the order the values depend on each other: the booking text and the case
// before the accounts, which read them.
bool ImportSession::FillRow(int row, const ImportContext& context) {
  rows_.AddRow();
  if (rows_.Posted().Find(static_cast<std::size_t>(row))) rows_.SetBox(row, 0);
  const RowAmounts amounts = context.Amounts(row);
  const CaseKind kind = context.DetectCase(row, amounts);
  rows_.SetCase(row, kind);
  rows_.SetAmounts(row, amounts.grossText, amounts.feeText);
  const std::string_view text = rows_.BookingTextView(row);
  rows_.SetAccount(row, AccountSide::Debit, context.DefaultDebitAccount(kind, amounts, text));
  rows_.SetAccount(row, AccountSide::Credit, context.DefaultCreditAccount(kind, amounts, text));
  rows_.SetAccount(row, AccountSide::Fee, context.DefaultFeeAccount(kind, amounts));
  renderer_.ShowFilledRow(row, amounts, context);
  return MarkRow(row, context);
}

ImportSession::RowsOutcome ImportSession::Fill(Progress* progress) {
  StartFill();
  return EndFill(progress);
}

void ImportSession::StartFill() {
  renderer_.Clear();
  fill_.emplace(MakeContext());
  FillState& fill = *fill_;
  fill.rows = std::max(static_cast<int>(statement_.size()) - 1, 0);
  rows_.Start(statement_, fill.context.SharedBookingTexts(), fill.context.DateColumn(),
              static_cast<std::size_t>(fill.rows));
  if (fill.rows == 0) {
    rows_.AddBlankRow();
    renderer_.ShowBlankRow();
    return;
  }
  fill.lookupFailure = LookUpPostedRows(fill.context);
  fill.counted.resize(static_cast<std::size_t>(fill.rows));
  renderer_.StartRows(static_cast<std::size_t>(fill.rows), fill.context.SharedBookingTexts());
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
    if (row + 1 == kRowsForTextEstimate) renderer_.ReserveTextsLike(row + 1, fill.rows);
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
  outcome.postedRows = static_cast<int>(rows_.Posted().PostedCount());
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
    for (int row = 0; row < rows_.Count(); ++row) {
      if (DeactivatePostedRow(row)) ++outcome.postedRows;
      RenewRow(renewal, row, context);
    }
  }
  outcome.hostFailure = lookupFailure;
  // The balance follows only when rows were deactivated.
  if (!lookupFailure && outcome.postedRows > 0) ShowBalances(outcome, context, nullptr);
  return outcome;
}

void ImportSession::RenewRow(Renewal renewal, int row, const ImportContext& context) {
  const RowAmounts amounts = context.Amounts(row);
  const CaseKind kind = context.DetectCase(row, amounts);
  if (renewal == Renewal::Cases) {
    rows_.SetCase(row, kind);
    renderer_.ShowCase(row);
  } else {
    const std::string_view text = rows_.BookingTextView(row);
    rows_.SetAccount(row, AccountSide::Debit, context.DefaultDebitAccount(kind, amounts, text));
    rows_.SetAccount(row, AccountSide::Credit, context.DefaultCreditAccount(kind, amounts, text));
    const bool withFee = renewal == Renewal::Accounts;
    if (withFee) rows_.SetAccount(row, AccountSide::Fee, context.DefaultFeeAccount(kind, amounts));
    renderer_.ShowAccounts(row, withFee);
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
    rows_.SetPosted(PostedRowList(rows, FindPostedRows(*host_, rows, keyOf)));
  } catch (const HostError&) {
    rows_.SetPosted(PostedRowList());
    return std::current_exception();
  }
  return nullptr;
}

bool ImportSession::DeactivatePostedRow(int row) {
  if (row < 0) return false;
  const PostedTransaction* posted = rows_.Posted().Find(static_cast<std::size_t>(row));
  if (!posted) return false;
  rows_.SetBox(row, 0);
  renderer_.ShowPosted(row, *posted);
  return true;
}
