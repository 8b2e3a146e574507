#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/StatementTable.h"
#include "text/Amount.h"
#include "text/DateForm.h"

// Why a row's step in PayPal's balance and what the import books for it differ.
enum class BalanceGap {
  NotBooked,     // it moves PayPal's balance but is not booked
  MovesNothing,  // it is booked but moves nothing in PayPal's balance
  OtherAmount,   // it is booked with another amount than its step
};

// One row that explains part of a difference between the books and PayPal.
struct RowGap {
  int row = 0;  // data row, from 0
  std::int64_t stepCents = 0;
  std::int64_t bookedCents = 0;
  BalanceGap kind = BalanceGap::NotBooked;
};

// PayPal's balance at the last euro row of a month, and the net of the rows booked up to there.
struct MonthEnd {
  std::string month;  // "MM.YYYY"
  std::int64_t paypalCents = 0;
  std::int64_t bookedCents = 0;
  std::int64_t inBooksCents = 0;  // the steps of the rows up to there that were in the books
};

// PayPal's own balance in euros before and after the statement, and the rows whose booking
// differs from what they moved.
struct Reconciliation {
  std::int64_t paypalBefore = 0;
  std::int64_t paypalAfter = 0;
  // What the rows in the books already (and not booked now) moved: the books' balance before
  // the import holds them, PayPal's before the statement does not.
  std::int64_t inBooksCents = 0;
  std::vector<RowGap> gaps;         // in table order
  std::vector<MonthEnd> monthEnds;  // oldest first
};

// The statement's columns the reconciliation reads; a missing one is nothing. Their fields are
// written in the statement's number and date forms.
struct BalanceColumns {
  std::optional<std::size_t> balance;   // PayPal's balance after the row
  std::optional<std::size_t> currency;  // without it every row is in euros
  std::optional<std::size_t> effect;    // debit, credit or a memo, which moves nothing
  std::optional<std::size_t> date, time, gross, fee;
  NumberForm numbers = NumberForm::German;
  DateForm dates = DateForm::DayMonthYear;
};

// The columns the settings name by their names in row 0 of the statement, the others by their
// roles (StatementColumns).
BalanceColumns FindBalanceColumns(const StatementTable& statement, std::string_view balanceColumn,
                                  std::string_view dateColumn, std::string_view grossColumn,
                                  std::string_view feeColumn);

// Compares what each data row moved in PayPal's balance with bookedCents (one per data row: the
// net the import books for it, 0 for a row it does not book). Rows in another currency than
// euros move their own balance and take no part. A row in the books already (one per data row,
// when given) explains nothing after the import: its step is part of the books' balance before.
// Nothing without a balance column or without a euro row that carries a balance.
std::optional<Reconciliation> Reconcile(const StatementTable& statement,
                                        const BalanceColumns& columns,
                                        std::span<const std::int64_t> bookedCents,
                                        const std::vector<bool>& inBooksAlready = {});

// An amount text (German form, as the table writes it) in cents; 0 for a number beyond ten
// billion euros, which no statement holds.
std::int64_t AmountCents(std::string_view text);
// The same for a statement's field written in form. Inline: every amount of a statement, most
// in the German form, comes through here.
inline std::int64_t AmountCents(std::string_view text, NumberForm form) {
  if (form == NumberForm::German) return AmountCents(text);
  std::string buffer;
  return AmountCents(SwappedToGermanForm(text, form, buffer));
}
