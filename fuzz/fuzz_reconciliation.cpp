// The reconciliation on any statement text, read as the import reads it, with any booked amounts
// and rows already in the books: every gap is a euro data row with a balance, named once, in row
// order, and its kind says how its step and its booking differ; the gaps and the rows already in
// the books explain the whole difference between PayPal's move and what is booked; the last
// month end is PayPal's balance after the statement with everything booked; months follow each
// other without a repeat, and in calendar order when every row's date and time read as numbers;
// a statement of one euro row starts where its balance less its move says.
//
// The first byte gives the number of data rows with a booking; each takes three bytes: the
// booked cents (a signed 16-bit number) and whether the row is in the books already. The rest is
// the statement.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "import/Reconciliation.h"
#include "import/StatementLookup.h"
#include "import/StatementReader.h"

namespace {

// Sums that wrap rather than overflow: the statement's amounts are any numbers, and the checks
// compare totals, which wrap alike.
std::uint64_t Wrapped(std::int64_t value) {
  return static_cast<std::uint64_t>(value);
}

bool IsDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether the row's date and time have the "DD.MM.YYYY" and "HH:MM:SS" (or no time) form.
bool HasNumberedMoment(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[2] != '.' || date[5] != '.') return false;
  if (!IsDigits(date.substr(0, 2)) || !IsDigits(date.substr(3, 2)) ||
      !IsDigits(date.substr(6, 4))) {
    return false;
  }
  if (time.empty()) return true;
  return time.size() == 8 && time[2] == ':' && time[5] == ':' && IsDigits(time.substr(0, 2)) &&
         IsDigits(time.substr(3, 2)) && IsDigits(time.substr(6, 2));
}

// "MM.YYYY" as "YYYYMM", which orders as the calendar does.
std::string CalendarKey(std::string_view month) {
  return std::string(month.substr(3)) + std::string(month.substr(0, 2));
}

struct Bookings {
  std::vector<std::int64_t> cents;
  std::vector<bool> inBooks;
};

Bookings TakeBookings(FuzzInput& input) {
  Bookings bookings;
  const std::uint8_t count = input.Byte();
  for (std::uint8_t i = 0; i < count; ++i) {
    const auto high = static_cast<std::uint16_t>(input.Byte() << 8);
    const auto cents = static_cast<std::int16_t>(high | input.Byte());
    bookings.cents.push_back(cents);
    bookings.inBooks.push_back(input.Bit());
  }
  return bookings;
}

bool IsEuroRowWithBalance(const StatementTable& statement, const BalanceColumns& columns, int row) {
  const std::string_view currency = StatementField(statement, columns.currency, row);
  return (currency.empty() || currency == "EUR") &&
         !StatementField(statement, columns.balance, row).empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const Bookings bookings = TakeBookings(input);
  StatementTable statement;
  SplitStatementBytes(input.Rest(), statement);
  const BalanceColumns columns =
      FindBalanceColumns(statement, "Guthaben", "Datum", "Brutto", "Gebühr");
  const std::optional<Reconciliation> result =
      Reconcile(statement, columns, std::span(bookings.cents), bookings.inBooks);

  const int dataRows = static_cast<int>(statement.size()) - 1;
  auto booked = [&](int row) {
    return static_cast<std::size_t>(row) < bookings.cents.size()
               ? bookings.cents[static_cast<std::size_t>(row)]
               : 0;
  };
  std::vector<int> euroRows;
  bool numbered = true;
  std::uint64_t bookedTotal = 0;
  for (int row = 0; row < dataRows; ++row) {
    if (!IsEuroRowWithBalance(statement, columns, row)) continue;
    euroRows.push_back(row);
    bookedTotal += Wrapped(booked(row));
    numbered = numbered && HasNumberedMoment(StatementField(statement, columns.date, row),
                                             StatementField(statement, columns.time, row));
  }
  FUZZ_CHECK(result.has_value() == (columns.balance.has_value() && !euroRows.empty()));
  if (!result) return 0;

  // Gaps: real euro rows, each once, in row order, of the kind their amounts give.
  std::uint64_t explained = Wrapped(result->inBooksCents);
  int previousRow = -1;
  for (const RowGap& gap : result->gaps) {
    FUZZ_CHECK(gap.row > previousRow && gap.row < dataRows);
    FUZZ_CHECK(IsEuroRowWithBalance(statement, columns, gap.row));
    previousRow = gap.row;
    FUZZ_CHECK(gap.bookedCents == booked(gap.row));
    FUZZ_CHECK(gap.stepCents != gap.bookedCents);
    const BalanceGap kind = gap.bookedCents == 0 ? BalanceGap::NotBooked
                            : gap.stepCents == 0 ? BalanceGap::MovesNothing
                                                 : BalanceGap::OtherAmount;
    FUZZ_CHECK(gap.kind == kind);
    explained += Wrapped(gap.stepCents) - Wrapped(gap.bookedCents);
  }
  // The steps add up to PayPal's move over the statement.
  FUZZ_CHECK(explained ==
             Wrapped(result->paypalAfter) - Wrapped(result->paypalBefore) - bookedTotal);

  // Month ends: at least one, the last one at the statement's end, no month twice in a row.
  FUZZ_CHECK(!result->monthEnds.empty() && result->monthEnds.size() <= euroRows.size());
  const MonthEnd& last = result->monthEnds.back();
  FUZZ_CHECK(last.paypalCents == result->paypalAfter);
  FUZZ_CHECK(Wrapped(last.bookedCents) == bookedTotal);
  FUZZ_CHECK(last.inBooksCents == result->inBooksCents);
  for (std::size_t i = 1; i < result->monthEnds.size(); ++i) {
    const std::string& earlier = result->monthEnds[i - 1].month;
    const std::string& later = result->monthEnds[i].month;
    FUZZ_CHECK(earlier != later);
    if (numbered) FUZZ_CHECK(CalendarKey(earlier) < CalendarKey(later));
  }

  // One euro row: PayPal stood at its balance less what it moved (nothing for a memo).
  if (euroRows.size() == 1) {
    const int row = euroRows.front();
    const std::int64_t balance = AmountCents(StatementField(statement, columns.balance, row));
    std::uint64_t moved = 0;
    if (StatementField(statement, columns.effect, row) != "Memo") {
      moved = Wrapped(AmountCents(StatementField(statement, columns.gross, row))) +
              Wrapped(AmountCents(StatementField(statement, columns.fee, row)));
    }
    FUZZ_CHECK(result->paypalAfter == balance);
    FUZZ_CHECK(Wrapped(result->paypalBefore) == Wrapped(balance) - moved);
    FUZZ_CHECK(result->monthEnds.size() == 1);
  }
  return 0;
}
