#pragma once

#include <memory>
#include <string_view>

#include "import/ImportContext.h"
#include "import/RowAmounts.h"
#include "import/RowCheck.h"
#include "kit/CellTable.h"
#include "session/ImportRows.h"

// The one writer of the import table: texts, marks, colours, tool tips and editable flags, all
// from the session's rows. The session calls it where a row's values change, so that the cells
// take exactly the writes they always took; nothing is read back from them.
class RowRenderer {
 public:
  // The "Ok?" mark's colours: white on green for a row that passes, on red for one that fails.
  static constexpr Colour kOkBackground = Colour::Rgb(51, 153, 51);
  static constexpr Colour kErrorBackground = Colour::Rgb(255, 0, 0);
  static constexpr Colour kMarkText = Colour::Rgb(255, 255, 255);

  // statement: the rows' statement, whose link column the link tips name.
  RowRenderer(CellTable& table, const ImportRows& rows, const StatementTable& statement)
      : table_(table), rows_(rows), statement_(statement) {}

  // Whether rows are written into the table at all: a session that nobody looks at (the
  // command line's) spares itself the work. The columns are inserted either way.
  void SetShown(bool shown) { shown_ = shown; }
  void InsertColumns();
  void Clear() {
    if (shown_) table_.DeleteAllItems();
  }
  // Room for rows rows, whose booking texts texts makes from the statement when shown.
  void StartRows(std::size_t rows, std::shared_ptr<const CellTextSource> texts);
  // The bytes the texts take after the first rows, reserved for all of them.
  void ReserveTextsLike(int rowsSoFar, int rows);
  void ShowBlankRow();
  // A row the fill has just made, with the amounts it showed them from.
  void ShowFilledRow(int row, const RowAmounts& amounts, const ImportContext& context);
  Colour RowTextColour(int row) const;

  // The verdict's texts: the "Ok?" tool tip, the note on the account to complete.
  void ShowVerdict(int row, const RowVerdict& verdict);
  // The "Ok?" mark of the last check of an active row, or none for an inactive one, and whether
  // its text can be edited.
  void ShowMark(int row);
  // The colours an active or inactive row takes.
  void ShowRowColours(int row);
  void ShowCase(int row);
  // The debit and credit account, and the fee account too when withFee.
  void ShowAccounts(int row, bool withFee);
  // The row the host has booked: its box cleared, the booking named.
  void ShowPosted(int row, const PostedTransaction& posted);
  // The rows' reconciliation notes, on their "Brutto" cells.
  void ShowGaps(const Reconciliation* reconciliation);
  // A change made to the rows rather than through the table (ImportSession::TakeEdit): the
  // cell shows it, in its colours.
  void ShowEdit(const CellEdit& edit);

 private:
  void SetRowText(int row, int column, std::string_view text);
  void ShowLinkTips(int row, const ImportContext& context);

  CellTable& table_;
  const ImportRows& rows_;
  const StatementTable& statement_;
  bool shown_ = true;
};
