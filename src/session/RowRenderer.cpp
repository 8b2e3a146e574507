#include "session/RowRenderer.h"

#include <array>
#include <utility>
#include <vector>

#include "import/ImportColumns.h"
#include "import/ImportMessages.h"
#include "import/ReconciliationText.h"
#include "import/RowVerdictText.h"
#include "import/StatementLookup.h"
#include "kit/RowColours.h"
#include "text/Text.h"

namespace {

constexpr const char* kTextEditable = "Text editierbar";

// The gap rows' tool tips, each written only when it is read: a statement can have tens of
// thousands of such rows.
class GapToolTips : public ToolTipSource {
 public:
  explicit GapToolTips(std::vector<RowGap> gaps) : gaps_(std::move(gaps)) {}
  std::string Text(std::uint32_t key) const override { return RowGapText(gaps_.at(key)); }

 private:
  std::vector<RowGap> gaps_;
};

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

}  // namespace

void RowRenderer::InsertColumns() {
  for (const ColumnSetup& column : kColumns) {
    table_.InsertColumn(column.title, column.alignment, column.width);
  }
  table_.SetHeaderCheckbox(col::kActive, 0);
}

void RowRenderer::StartRows(std::size_t rows, std::shared_ptr<const CellTextSource> texts) {
  if (!shown_) return;
  table_.Reserve(rows);
  // A million booking texts held in the table would add half again to the statement.
  table_.SetColumnTextSource(col::kText, std::move(texts));
}

// The texts of all rows as the first ones promise, with an eighth to spare: growing the table's
// text by doubling would hold both copies for a moment and leave up to half of it unused.
void RowRenderer::ReserveTextsLike(int rowsSoFar, int rows) {
  if (!shown_) return;
  const std::size_t bytes =
      table_.TextBytes() / static_cast<std::size_t>(rowsSoFar) * static_cast<std::size_t>(rows);
  table_.ReserveTextBytes(bytes + bytes / 8);
}

void RowRenderer::ShowBlankRow() {
  if (!shown_) return;
  table_.InsertItem(0, "", Colour::WindowText(), Colour::Window());
}

Colour RowRenderer::RowTextColour(int row) const {
  const bool outside = row < 0 || row >= table_.GetItemCount();
  return outside || rows_.IsActive(row) ? Colour::WindowText() : row_colour::kInactiveText;
}

void RowRenderer::SetRowText(int row, int column, std::string_view text) {
  table_.SetItemText(row, column, text, RowTextColour(row), row_colour::Background(row));
}

void RowRenderer::ShowFilledRow(int row, const RowAmounts& amounts, const ImportContext& context) {
  if (!shown_) return;
  const Colour background = row_colour::Background(row);
  table_.InsertItem(row, "", Colour::WindowText(), background);
  table_.SetCheckbox(row, col::kActive, 1);
  if (const PostedTransaction* posted = rows_.Posted().Find(static_cast<std::size_t>(row))) {
    ShowPosted(row, *posted);
  }
  table_.SetItemText(row, col::kCase, rows_.CaseShown(row), Colour::WindowText(), background);
  // The case may have made the row inactive: every cell takes the colours it leaves.
  const Colour text = RowTextColour(row);
  auto set = [&](int column, std::string_view value) {
    table_.SetItemText(row, column, value, text, background);
  };
  set(col::kActive, "");
  table_.SetItemColours(row, col::kCase, text, background);
  // The cell shows the text its source makes from the statement.
  table_.SetItemTextKey(row, col::kText, static_cast<std::uint32_t>(row), text, background);
  set(col::kDebit, rows_.Account(row, AccountSide::Debit));
  set(col::kCredit, rows_.Account(row, AccountSide::Credit));
  set(col::kFeeAccount, rows_.Account(row, AccountSide::Fee));
  set(col::kDate, rows_.Date(row));
  // The fill's own texts of the amounts the row holds, made once.
  set(col::kGross, amounts.grossText);
  set(col::kFee, amounts.feeText);
  ShowLinkTips(row, context);
}

// A converted payment names its foreign amounts in its "Gebühren" cell (the "Brutto" cell's tool
// tip is the reconciliation's); a row its event leaves out names the row it goes with where a
// booked row's tool tip would stand.
void RowRenderer::ShowLinkTips(int row, const ImportContext& context) {
  const std::string tip = import_text::RowEventTip(context.Links(), statement_, row);
  if (tip.empty()) return;
  if (context.Links().Converted(row)) {
    table_.SetItemToolTipText(row, col::kFee, tip);
    return;
  }
  table_.SetItemToolTipText(row, col::kActive, tip);
  if (!rows_.IsActive(row)) table_.SetItemToolTipText(row, col::kText, tip);
}

// A verdict of a row that was not checked leaves the cells as they are.
void RowRenderer::ShowVerdict(int row, const RowVerdict& verdict) {
  if (!shown_) return;
  if (!verdict.checked) return;
  if (verdict.note.column >= 0) {
    table_.SetItemToolTipText(row, verdict.note.column, AccountNoteToolTip(verdict.note));
    table_.SetEditable(row, verdict.note.column, true);
  }
  table_.SetItemToolTipText(row, col::kOk, OkToolTipText(verdict));
}

void RowRenderer::ShowMark(int row) {
  if (!shown_) return;
  if (!rows_.IsActive(row)) {
    SetRowText(row, col::kOk, "");
    table_.SetEditable(row, col::kText, false);
    return;
  }
  const RowVerdict verdict = rows_.Verdict(row);
  table_.SetItemText(row, col::kOk, OkMark(verdict), kMarkText,
                     verdict.passed ? kOkBackground : kErrorBackground);
  table_.SetEditable(row, col::kText, true);
  table_.SetItemToolTipText(row, col::kText, kTextEditable);
}

void RowRenderer::ShowRowColours(int row) {
  if (!shown_) return;
  const Colour text = RowTextColour(row), background = row_colour::Background(row);
  table_.SetItemText(row, col::kActive, "", text, background);
  for (int column = col::kCase; column <= col::kText; ++column) {
    table_.SetItemColours(row, column, text, background);
  }
}

void RowRenderer::ShowCase(int row) {
  if (!shown_) return;
  SetRowText(row, col::kCase, rows_.CaseShown(row));
}

void RowRenderer::ShowAccounts(int row, bool withFee) {
  if (!shown_) return;
  SetRowText(row, col::kDebit, rows_.Account(row, AccountSide::Debit));
  SetRowText(row, col::kCredit, rows_.Account(row, AccountSide::Credit));
  if (withFee) SetRowText(row, col::kFeeAccount, rows_.Account(row, AccountSide::Fee));
}

void RowRenderer::ShowPosted(int row, const PostedTransaction& posted) {
  if (!shown_) return;
  table_.SetCheckbox(row, col::kActive, 0);
  const std::string toolTip = import_text::AlreadyPosted(posted);
  table_.SetItemToolTipText(row, col::kActive, toolTip);
  table_.SetItemToolTipText(row, col::kText, toolTip);
}

// Each row's gap as the tool tip of its "Brutto" cell; the cells of the other rows lose theirs.
void RowRenderer::ShowGaps(const Reconciliation* reconciliation) {
  if (!shown_) return;
  const int rows = table_.GetItemCount();
  std::shared_ptr<const GapToolTips> tips;
  if (reconciliation) tips = std::make_shared<const GapToolTips>(reconciliation->gaps);
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    const bool gap = reconciliation && next < reconciliation->gaps.size() &&
                     reconciliation->gaps[next].row == row;
    if (gap) {
      table_.SetItemToolTipSource(row, col::kGross, tips, static_cast<std::uint32_t>(next++));
    } else if (table_.HasItemToolTip(row, col::kGross)) {
      table_.SetItemToolTipText(row, col::kGross, "");
    }
  }
}

void RowRenderer::ShowEdit(const CellEdit& edit) {
  if (!shown_) return;
  if (edit.kind == CellEdit::Kind::HeaderCheck) {
    table_.SetHeaderCheckbox(edit.column, edit.check);
    for (int row = 0; row < table_.GetItemCount(); ++row) {
      if (table_.GetCheckbox(row, edit.column) >= 0)
        table_.SetCheckbox(row, edit.column, rows_.Box(row));
    }
    return;
  }
  if (edit.kind == CellEdit::Kind::Check) {
    table_.SetCheckbox(edit.row, edit.column, edit.check);
    return;
  }
  if (table_.GetItemText(edit.row, edit.column) == edit.text) return;
  table_.SetItemText(edit.row, edit.column, edit.text, table_.ItemTextColour(edit.row, edit.column),
                     table_.ItemBackground(edit.row, edit.column));
}
