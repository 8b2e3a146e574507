#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/BookingTexts.h"
#include "import/CaseKind.h"
#include "import/Reconciliation.h"
#include "import/RowCheck.h"
#include "import/StatementTable.h"
#include "kit/SharedTexts.h"
#include "session/PostedRowList.h"

// The accounts of an import-table row.
enum class AccountSide { Debit, Credit, Fee };

// Each row of the import table as values: its case, its "Aktiv" box, its three accounts, its
// booking text and date (the statement's, unless entered otherwise), its gross and fee in cents,
// the verdict of its last check, the booking the host knows it by and its note from the last
// reconciliation with PayPal's balance. The session's operations read and write these; the
// window's table only shows them (RowRenderer).
//
// A user may type any text into a cell: what no value can hold (a case name that is none, an
// amount that is no written amount) is kept as the text typed, for the row check to judge.
// A million rows must stay cheap: a row takes 32 bytes, its accounts are numbers of the few
// texts all rows share, and texts are held apart, for the few rows that have them (an amount
// beyond 21 million euros among them).
class ImportRows {
 public:
  // No rows; the statement-made texts of the next rows come from statement, its booking texts
  // and its date column. The statement and the texts must outlive the rows.
  void Start(const StatementTable& statement, std::shared_ptr<const BookingTexts> texts,
             std::optional<std::size_t> dateColumn, std::size_t expectedRows);
  void Clear();
  // A new last row from the statement (its data row is its index), its box ticked.
  int AddRow();
  // The one row a statement without data rows shows: no box, every entry empty.
  void AddBlankRow();
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Has(int row) const { return row >= 0 && row < Count(); }

  // ---- case and box ----
  CaseKind Case(int row) const;
  // The case as the row shows it: its name, or the text typed that names no case exactly.
  std::string_view CaseShown(int row) const;
  void SetCase(int row, CaseKind kind);
  // The "Aktiv" box: -1 none, 0 cleared, 1 ticked.
  std::int8_t Box(int row) const;
  void SetBox(int row, std::int8_t state);
  // Takes part in checks, balances, posting and debtors: the box is not cleared and the case
  // is not shown as exactly the text detection gives an ignored row ("Ignorieren" typed keeps
  // the row active, as the window always had it).
  bool IsActive(int row) const;

  // ---- entries ----
  std::string_view Account(int row, AccountSide side) const;
  void SetAccount(int row, AccountSide side, std::string_view text);
  std::string BookingText(int row) const;
  // The same without a copy: valid until the next row's is asked for or the rows change. A
  // fill asks for a row's text for its accounts and again for its check.
  std::string_view BookingTextView(int row) const;
  std::string_view Date(int row) const;
  AmountEntry Gross(int row) const { return AmountOf(row, kTypedGross, At(row).grossCents); }
  AmountEntry Fee(int row) const { return AmountOf(row, kTypedFee, At(row).feeCents); }
  // The amounts as the row shows them: empty for zero.
  std::string GrossText(int row) const { return AmountShown(Gross(row)); }
  std::string FeeText(int row) const { return AmountShown(Fee(row)); }
  // The amounts in cents; a typed text that is no written amount is read as AmountCents reads it.
  std::int64_t GrossCents(int row) const { return CentsOf(Gross(row)); }
  std::int64_t FeeCents(int row) const { return CentsOf(Fee(row)); }
  // The amounts as the fill shows them (RowAmounts' texts).
  void SetAmounts(int row, std::string_view gross, std::string_view fee);
  // What the row check reads, valid as BookingTextView is.
  RowEntries Entries(int row) const;
  // A text entered into the row's cell of an import-table column (col::): its case, an account,
  // its date, an amount or its booking text. Other columns hold no text to enter.
  void Enter(int row, int column, std::string_view text);

  // ---- outcomes ----
  // The verdict of the row's last check, without its rule's line.
  RowVerdict Verdict(int row) const;
  void SetVerdict(int row, const RowVerdict& verdict);
  // Active and failed its last check.
  bool FailedCheck(int row) const;
  // What the host answered about each row's transaction code at the last fill or renewal.
  const PostedRowList& Posted() const { return posted_; }
  void SetPosted(PostedRowList posted) { posted_ = std::move(posted); }
  // The rows whose booking differs from what they move in PayPal's balance, by the last
  // reconciliation; none without one.
  const std::vector<RowGap>& Gaps() const { return gaps_; }
  const RowGap* Gap(int row) const;
  void SetGaps(std::vector<RowGap> gaps) { gaps_ = std::move(gaps); }

 private:
  // Entries held as typed text, one bit each.
  static constexpr std::uint8_t kTypedCase = 1, kTypedText = 2, kTypedGross = 4, kTypedFee = 8,
                                kTypedDate = 16;
  // Verdict bits.
  static constexpr std::uint8_t kChecked = 1, kPassed = 2, kNoteDebit = 4, kNoteCredit = 8,
                                kNoteSet = 16;

  struct Row {
    std::int32_t grossCents = 0;
    std::int32_t feeCents = 0;
    std::uint32_t debit = 0, credit = 0, feeAccount = 0;  // numbers in accounts_
    std::int32_t ruleNumber = 0;                          // the verdict's
    std::uint8_t kind = 0;                                // a CaseKind
    std::int8_t box = -1;
    std::uint8_t reason = 0;  // the verdict's RowReason
    std::uint8_t verdict = kPassed;
    std::uint8_t typed = 0;
  };
  static_assert(sizeof(Row) == 32);

  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  Row& At(int row) { return rows_.at(static_cast<std::size_t>(row)); }
  static std::uint64_t Key(int row, std::uint8_t entry) {
    return static_cast<std::uint64_t>(row) << 8 | entry;
  }
  std::string_view Typed(int row, std::uint8_t entry) const;
  void SetTyped(int row, std::uint8_t entry, std::optional<std::string_view> text);
  AmountEntry AmountOf(int row, std::uint8_t entry, std::int64_t cents) const;
  void SetAmount(int row, std::uint8_t entry, std::string_view text);
  std::string_view StatementDate(int row) const;
  std::string StatementText(int row) const;
  static std::string AmountShown(const AmountEntry& amount);
  static std::int64_t CentsOf(const AmountEntry& amount);

  std::vector<Row> rows_;
  SharedTexts accounts_;
  std::unordered_map<std::uint64_t, std::string> typed_;
  const StatementTable* statement_ = nullptr;
  std::shared_ptr<const BookingTexts> texts_;
  std::optional<std::size_t> dateColumn_;
  PostedRowList posted_;
  std::vector<RowGap> gaps_;  // by row, ascending
  // The booking text made last, and whose it is (-1: none).
  mutable std::string madeText_;
  mutable int madeRow_ = -1;
};
