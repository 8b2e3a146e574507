/*
 * Holds the import table as compact rows and derives what they show from three places: the row's
 * own numbers, the shared account texts and the map of typed texts. A bit in the row's typed field
 * says that an entry lives in that map, and the getters look at it before they fall back to the
 * statement or the cents. Start has to come before AddRow, because it clears the rows and sets the
 * sources from which dates and booking texts are made on demand. Row numbers out of range throw
 * from At, except in Has, Box, IsActive, FailedCheck and Gap, which accept them.
 */
#include "session/ImportRows.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "import/ImportColumns.h"
#include "import/StatementLookup.h"
#include "text/Amount.h"

void ImportRows::Start(const StatementTable& statement, std::shared_ptr<const BookingTexts> texts,
                       std::optional<std::size_t> dateColumn, std::size_t expectedRows) {
  // Clear also drops the statement, texts and date column, so it has to run before they are set.
  Clear();
  statement_ = &statement;
  texts_ = std::move(texts);
  dateColumn_ = dateColumn;
  rows_.reserve(expectedRows);
}

void ImportRows::Clear() {
  // The room goes too: a million rows hold 32 MB.
  std::vector<Row>().swap(rows_);
  accounts_.Clear();
  typed_.clear();
  statement_ = nullptr;
  texts_.reset();
  // Without this, row 0 of the next statement could be given the text made for row 0 of the last
  // one.
  madeRow_ = -1;
  dateColumn_.reset();
  posted_ = PostedRowList();
  gaps_.clear();
}

int ImportRows::AddRow() {
  rows_.emplace_back().box = 1;
  return Count() - 1;
}

void ImportRows::AddBlankRow() {
  rows_.emplace_back();
  const int row = Count() - 1;
  // An empty typed text is an entry of its own, unlike nullopt: it keeps the row from asking the
  // statement for a text or date it has no data row for.
  SetTyped(row, kTypedText, std::string_view());
  SetTyped(row, kTypedDate, std::string_view());
}

// ---- case and box ----

CaseKind ImportRows::Case(int row) const {
  return static_cast<CaseKind>(At(row).kind);
}

std::string_view ImportRows::CaseShown(int row) const {
  if (At(row).typed & kTypedCase) return Typed(row, kTypedCase);
  return CaseText(Case(row));
}

void ImportRows::SetCase(int row, CaseKind kind) {
  At(row).kind = static_cast<std::uint8_t>(kind);
  // A typed name left in place would go on hiding the new case in CaseShown and would keep an
  // ignored row active.
  SetTyped(row, kTypedCase, std::nullopt);
}

std::int8_t ImportRows::Box(int row) const {
  return Has(row) ? At(row).box : std::int8_t{-1};
}

void ImportRows::SetBox(int row, std::int8_t state) {
  At(row).box = state;
}

bool ImportRows::IsActive(int row) const {
  if (!Has(row)) return false;
  const Row& values = At(row);
  // The typed bit is set when the text is not exactly the case's own name, so such a row stays
  // active although its kind is Ignore. A box of -1 counts as not cleared.
  const bool shownIgnored = Case(row) == CaseKind::Ignore && !(values.typed & kTypedCase);
  return values.box != 0 && !shownIgnored;
}

// ---- entries ----

std::string_view ImportRows::Account(int row, AccountSide side) const {
  const Row& values = At(row);
  switch (side) {
    case AccountSide::Debit:
      return accounts_.Text(values.debit);
    case AccountSide::Credit:
      return accounts_.Text(values.credit);
    case AccountSide::Fee:
      return accounts_.Text(values.feeAccount);
  }
  return {};
}

void ImportRows::SetAccount(int row, AccountSide side, std::string_view text) {
  Row& values = At(row);
  std::uint32_t& id = side == AccountSide::Debit    ? values.debit
                      : side == AccountSide::Credit ? values.credit
                                                    : values.feeAccount;
  // Taken before the old one is given back, so that setting the same text keeps it.
  const std::uint32_t taken = accounts_.Acquire(text);
  accounts_.Release(id);
  id = taken;
}

std::string ImportRows::BookingText(int row) const {
  return std::string(BookingTextView(row));
}

std::string_view ImportRows::BookingTextView(int row) const {
  if (At(row).typed & kTypedText) return Typed(row, kTypedText);
  // One made text is kept, so asking for the same row again costs nothing, while asking for
  // another row overwrites the text behind the views handed out earlier.
  if (row != madeRow_) {
    madeText_.clear();
    if (texts_) texts_->Text(static_cast<std::uint32_t>(row), madeText_);
    madeRow_ = row;
  }
  return madeText_;
}

std::string ImportRows::StatementText(int row) const {
  // Made in a string of its own, so that comparing an entered text with it leaves madeText_ and
  // the views into it alone.
  std::string text;
  if (texts_) texts_->Text(static_cast<std::uint32_t>(row), text);
  return text;
}

std::string_view ImportRows::Date(int row) const {
  if (At(row).typed & kTypedDate) return Typed(row, kTypedDate);
  return StatementDate(row);
}

std::string_view ImportRows::StatementDate(int row) const {
  return statement_ ? StatementField(*statement_, dateColumn_, row) : std::string_view();
}

AmountEntry ImportRows::AmountOf(int row, std::uint8_t entry, std::int64_t cents) const {
  // The typed text wins; SetAmount has set the cents to 0 in that case, so they say nothing about
  // the amount.
  if (At(row).typed & entry) return {0, Typed(row, entry)};
  return {cents, std::nullopt};
}

std::string ImportRows::AmountShown(const AmountEntry& amount) {
  if (amount.text) return std::string(*amount.text);
  if (amount.cents == 0) return {};
  return AmountText(static_cast<double>(amount.cents) / 100.0);
}

std::int64_t ImportRows::CentsOf(const AmountEntry& amount) {
  return amount.text ? AmountCents(*amount.text) : amount.cents;
}

// A written amount within 32 bits of cents, or the empty text for zero, is held in cents; any
// other text as it stands (a written "0,00" among them: the row shows it, not the empty text).
void ImportRows::SetAmount(int row, std::uint8_t entry, std::string_view text) {
  std::int64_t cents = 0;
  // The text is dropped only if the number can stand for it. 21474836,47 euros are 2147483647
  // cents and still fit in 32 bits; one cent more is kept as text. A written zero is kept as text
  // too, since zero cents are shown as empty.
  const bool inCents = text.empty() || (ReadWrittenAmountCents(text, cents) && cents != 0 &&
                                        cents >= std::numeric_limits<std::int32_t>::min() &&
                                        cents <= std::numeric_limits<std::int32_t>::max());
  Row& values = At(row);
  (entry == kTypedGross ? values.grossCents : values.feeCents) =
      inCents ? static_cast<std::int32_t>(cents) : 0;
  // Passing nullopt removes a text typed earlier, which would otherwise hide the new cents.
  SetTyped(row, entry, inCents ? std::nullopt : std::optional<std::string_view>(text));
}

void ImportRows::SetAmounts(int row, std::string_view gross, std::string_view fee) {
  SetAmount(row, kTypedGross, gross);
  SetAmount(row, kTypedFee, fee);
}

RowEntries ImportRows::Entries(int row) const {
  return {Account(row, AccountSide::Debit),
          Account(row, AccountSide::Credit),
          Account(row, AccountSide::Fee),
          Date(row),
          BookingTextView(row),
          Gross(row),
          Fee(row)};
}

void ImportRows::Enter(int row, int column, std::string_view text) {
  switch (column) {
    case col::kCase: {
      const CaseKind kind = CaseKindOf(text);
      SetCase(row, kind);
      // Has to follow SetCase, which removes any typed case. The text is kept only where it
      // differs from the name of the case it was read as, so that the row shows what was typed.
      if (text != CaseText(kind)) SetTyped(row, kTypedCase, text);
      break;
    }
    case col::kDebit:
      SetAccount(row, AccountSide::Debit, text);
      break;
    case col::kCredit:
      SetAccount(row, AccountSide::Credit, text);
      break;
    case col::kFeeAccount:
      SetAccount(row, AccountSide::Fee, text);
      break;
    case col::kDate:
      SetTyped(row, kTypedDate,
               text == StatementDate(row) ? std::nullopt : std::optional<std::string_view>(text));
      break;
    case col::kGross:
      SetAmount(row, kTypedGross, text);
      break;
    case col::kFee:
      SetAmount(row, kTypedFee, text);
      break;
    case col::kText:
      // The statement's own text again is no edit: the row follows the statement's once more.
      SetTyped(row, kTypedText,
               texts_ && text == StatementText(row) ? std::nullopt
                                                    : std::optional<std::string_view>(text));
      break;
    default:
      break;
  }
}

std::string_view ImportRows::Typed(int row, std::uint8_t entry) const {
  // The key is the row times 256 plus the entry's bit: the booking text (2) of row 3 is found
  // under 770.
  const auto found = typed_.find(Key(row, entry));
  return found == typed_.end() ? std::string_view() : std::string_view(found->second);
}

void ImportRows::SetTyped(int row, std::uint8_t entry, std::optional<std::string_view> text) {
  Row& values = At(row);
  if (!text) {
    // The bit spares the lookup for the many rows without a typed text. Bit and map entry have to
    // change together, as the getters trust the bit and read a missing entry as empty.
    if (values.typed & entry) typed_.erase(Key(row, entry));
    values.typed = static_cast<std::uint8_t>(values.typed & ~entry);
    return;
  }
  typed_[Key(row, entry)] = std::string(*text);
  values.typed = static_cast<std::uint8_t>(values.typed | entry);
}

// ---- outcomes ----

RowVerdict ImportRows::Verdict(int row) const {
  const Row& values = At(row);
  RowVerdict verdict;
  verdict.checked = (values.verdict & kChecked) != 0;
  verdict.passed = (values.verdict & kPassed) != 0;
  verdict.reason = static_cast<RowReason>(values.reason);
  // Only a note on the debit or credit column is stored; for another column neither bit is set,
  // and the note comes back with its default column.
  if (values.verdict & kNoteDebit) verdict.note.column = col::kDebit;
  if (values.verdict & kNoteCredit) verdict.note.column = col::kCredit;
  verdict.note.set = (values.verdict & kNoteSet) != 0;
  verdict.ruleNumber = values.ruleNumber;
  return verdict;
}

void ImportRows::SetVerdict(int row, const RowVerdict& verdict) {
  Row& values = At(row);
  // Built up from zero, so that no bit of the previous verdict survives.
  std::uint8_t bits = 0;
  if (verdict.checked) bits |= kChecked;
  if (verdict.passed) bits |= kPassed;
  if (verdict.note.column == col::kDebit) bits |= kNoteDebit;
  if (verdict.note.column == col::kCredit) bits |= kNoteCredit;
  if (verdict.note.set) bits |= kNoteSet;
  values.verdict = bits;
  values.reason = static_cast<std::uint8_t>(verdict.reason);
  values.ruleNumber = verdict.ruleNumber;
}

bool ImportRows::FailedCheck(int row) const {
  // A new row starts with kPassed set, so a row not checked yet does not count as failed.
  return IsActive(row) && !(At(row).verdict & kPassed);
}

const RowGap* ImportRows::Gap(int row) const {
  // The binary search relies on gaps_ being in ascending row order. The pointer it leads to is
  // good until the gaps are set or cleared.
  const auto gap = std::lower_bound(gaps_.begin(), gaps_.end(), row,
                                    [](const RowGap& g, int r) { return g.row < r; });
  return gap != gaps_.end() && gap->row == row ? &*gap : nullptr;
}
