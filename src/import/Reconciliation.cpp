#include "import/Reconciliation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "import/StatementLookup.h"
#include "import/StatementProfile.h"
#include "text/Amount.h"

namespace {

constexpr std::string_view kEuro = "EUR";
constexpr std::string_view kMemo = "Memo";

// The rows' time-order keys, "YYYYMMDD HH:MM:SS", one after another in one buffer: a statement
// has as many as rows, and a string each would cost an allocation each.
class OrderKeys {
 public:
  struct Key {
    // The key's first 16 bytes as two big-endian numbers, zeros after its end: keys whose
    // leading bytes differ compare by these alone, in the order their texts have.
    std::uint64_t high = 0, low = 0;
    std::size_t at = 0;
    std::uint32_t size = 0;
  };
  // A date of the shape as "YYYYMMDD" (anything else as it is, so that it sorts apart), a space
  // and the time.
  Key Add(std::string_view date, std::string_view time, const DateShape& shape) {
    const std::size_t at = keys_.size();
    if (!HasDateShape(date, shape)) {
      keys_ += date;
    } else {
      for (std::size_t digit : shape.yearMonthDay) keys_ += date[digit];
    }
    keys_ += ' ';
    keys_ += time;
    // A field of the statement, and so a key, is below 4 GiB.
    Key key{0, 0, at, static_cast<std::uint32_t>(keys_.size() - at)};
    const std::string_view text = View(key);
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint64_t byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
      (i < 8 ? key.high : key.low) |= byte << (8 * (7 - i % 8));
    }
    return key;
  }
  std::string_view View(Key key) const { return std::string_view(keys_).substr(key.at, key.size); }
  bool Less(const Key& a, const Key& b) const {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return View(a) < View(b);
  }
  bool Equal(const Key& a, const Key& b) const {
    return a.high == b.high && a.low == b.low && View(a) == View(b);
  }
  void Reserve(std::size_t bytes) { keys_.reserve(bytes); }

 private:
  std::string keys_;
};

// A row's moment as a number that orders as the text "YYYYMMDD HH:MM:SS" does: the date, whether
// a time is given, the time. None for a date or a time of another form.
std::optional<std::uint64_t> MomentNumber(std::string_view date, std::string_view time,
                                          const DateShape& shape) {
  if (!HasDateShape(date, shape)) return std::nullopt;
  if (!time.empty() && (time.size() != 8 || time[2] != ':' || time[5] != ':')) return std::nullopt;
  // The digits at these positions, in this order; the separators are checked above.
  static constexpr std::array<std::size_t, 6> kTimeDigits = {0, 1, 3, 4, 6, 7};
  std::uint64_t number = 0;
  bool digits = true;
  auto append = [&number, &digits](char c) {
    const auto digit = static_cast<unsigned char>(c - '0');
    digits = digits && digit <= 9;
    number = number * 10 + digit;
  };
  for (std::size_t at : shape.yearMonthDay) append(date[at]);
  number = number * 2 + (time.empty() ? 0 : 1);
  if (time.empty()) return digits ? std::optional(number * 1000000) : std::nullopt;
  for (std::size_t at : kTimeDigits) append(time[at]);
  return digits ? std::optional(number) : std::nullopt;
}

// A euro row's balance and what it moved, as the reconciliation reads them from the statement:
// each time it needs them, rather than held for every row.
struct EuroRow {
  std::int64_t balance = 0;  // PayPal's balance after the row
  std::int64_t moved = 0;    // its net (gross plus fee), 0 for a memo row
};

EuroRow ReadEuroRow(const StatementTable& statement, const BalanceColumns& columns, int row) {
  EuroRow euro;
  const NumberForm form = columns.numbers;
  euro.balance = AmountCents(StatementField(statement, columns.balance, row), form);
  if (StatementField(statement, columns.effect, row) != kMemo) {
    euro.moved = AmountCents(StatementField(statement, columns.gross, row), form) +
                 AmountCents(StatementField(statement, columns.fee, row), form);
  }
  return euro;
}

// A euro row with a balance and its moment, by which the rows are put in time order: its
// MomentNumber, or the number of its text key in MomentOrder.
struct TimedRow {
  std::uint64_t moment = 0;
  int row = 0;
};

std::string_view DateOf(const StatementTable& statement, const BalanceColumns& columns, int row) {
  return StatementField(statement, columns.date, row);
}
std::string_view TimeOf(const StatementTable& statement, const BalanceColumns& columns, int row) {
  return StatementField(statement, columns.time, row);
}

// The data rows in euros with a balance, in file order; numbered tells whether every one of them
// has a MomentNumber.
std::vector<TimedRow> EuroRows(const StatementTable& statement, const BalanceColumns& columns,
                               bool& numbered) {
  std::vector<TimedRow> rows;
  numbered = true;
  const DateShape shape = ShapeOf(columns.dates);
  const int dataRows = static_cast<int>(statement.size()) - 1;
  // Grown by doubling, a million rows would hold both copies at the fill's peak.
  rows.reserve(static_cast<std::size_t>(std::max(dataRows, 0)));
  for (int row = 0; row < dataRows; ++row) {
    const std::string_view currency = StatementField(statement, columns.currency, row);
    if (!currency.empty() && currency != kEuro) continue;
    if (StatementField(statement, columns.balance, row).empty()) continue;
    const std::optional<std::uint64_t> moment =
        MomentNumber(DateOf(statement, columns, row), TimeOf(statement, columns, row), shape);
    numbered = numbered && moment.has_value();
    rows.push_back({moment.value_or(0), row});
  }
  return rows;
}

// The order of the rows' moments: by their numbers when every row's date and time have the usual
// form; else by their texts, which any form has.
class MomentOrder {
 public:
  // Gives the rows their text keys when not every one has a number.
  MomentOrder(std::vector<TimedRow>& rows, bool numbered, const StatementTable& statement,
              const BalanceColumns& columns)
      : numbered_(numbered) {
    if (numbered) return;
    texts_.Reserve(rows.size() * 18);
    keys_.reserve(rows.size());
    const DateShape shape = ShapeOf(columns.dates);
    for (TimedRow& row : rows) {
      row.moment = keys_.size();
      keys_.push_back(texts_.Add(DateOf(statement, columns, row.row),
                                 TimeOf(statement, columns, row.row), shape));
    }
  }
  bool Less(const TimedRow& a, const TimedRow& b) const {
    return numbered_ ? a.moment < b.moment : texts_.Less(keys_[a.moment], keys_[b.moment]);
  }
  bool Equal(const TimedRow& a, const TimedRow& b) const {
    return numbered_ ? a.moment == b.moment : texts_.Equal(keys_[a.moment], keys_[b.moment]);
  }

 private:
  bool numbered_;
  OrderKeys texts_;
  std::vector<OrderKeys::Key> keys_;
};

MonthOfDate MonthOf(const StatementTable& statement, const BalanceColumns& columns,
                    const DateShape& shape, int row) {
  return MonthOfDate(DateOf(statement, columns, row), shape);
}

// Time order: by date and time; rows of the same moment keep their file order, which for a
// newest-first file is reversed first, so that they come as the file's own order implies.
void PutInTimeOrder(std::vector<TimedRow>& rows, const MomentOrder& order) {
  if (rows.size() > 1 && order.Less(rows.back(), rows.front())) {
    std::reverse(rows.begin(), rows.end());
  }
  const auto earlier = [&](const TimedRow& a, const TimedRow& b) { return order.Less(a, b); };
  // Statements come in time order, one way or the other: a sort would only cost its buffer.
  if (!std::is_sorted(rows.begin(), rows.end(), earlier)) {
    std::stable_sort(rows.begin(), rows.end(), earlier);
  }
}

std::optional<BalanceGap> GapOf(std::int64_t step, std::int64_t booked) {
  if (step == booked) return std::nullopt;
  if (booked == 0) return BalanceGap::NotBooked;
  if (step == 0) return BalanceGap::MovesNothing;
  return BalanceGap::OtherAmount;
}

}  // namespace

std::int64_t AmountCents(std::string_view text) {
  // Ten billion euros: beyond any real balance, and far enough below the 64-bit range that the
  // sums of millions of rows cannot overflow.
  constexpr std::int64_t kMaxCents = 1'000'000'000'000;
  std::int64_t cents = 0;
  if (const std::optional<std::int64_t> written = WrittenAmountCents(text)) {
    cents = *written;
  } else {
    const double read = AmountToDouble(text) * 100.0;
    if (!(std::fabs(read) <= static_cast<double>(kMaxCents))) return 0;  // NaN included
    cents = std::llround(read);
  }
  return cents >= -kMaxCents && cents <= kMaxCents ? cents : 0;
}

BalanceColumns FindBalanceColumns(const StatementTable& statement, std::string_view balanceColumn,
                                  std::string_view dateColumn, std::string_view grossColumn,
                                  std::string_view feeColumn) {
  const StatementColumns roles(statement);
  BalanceColumns columns;
  columns.balance = FindStatementColumn(statement, balanceColumn);
  columns.currency = roles.Of(ColumnRole::Currency);
  columns.effect = roles.Of(ColumnRole::BalanceEffect);
  columns.date = FindStatementColumn(statement, dateColumn);
  columns.time = roles.Of(ColumnRole::Time);
  columns.gross = FindStatementColumn(statement, grossColumn);
  columns.fee = FindStatementColumn(statement, feeColumn);
  columns.numbers = roles.Numbers();
  columns.dates = roles.Dates();
  return columns;
}

std::optional<Reconciliation> Reconcile(const StatementTable& statement,
                                        const BalanceColumns& columns,
                                        std::span<const std::int64_t> bookedCents,
                                        const std::vector<bool>& inBooksAlready) {
  if (!columns.balance) return std::nullopt;
  bool numbered = true;
  std::vector<TimedRow> rows = EuroRows(statement, columns, numbered);
  if (rows.empty()) return std::nullopt;
  const MomentOrder order(rows, numbered, statement, columns);
  PutInTimeOrder(rows, order);
  auto read = [&](std::size_t i) { return ReadEuroRow(statement, columns, rows[i].row); };
  auto booked = [&](int row) {
    return static_cast<std::size_t>(row) < bookedCents.size()
               ? bookedCents[static_cast<std::size_t>(row)]
               : 0;
  };
  auto inBooks = [&](int row) {
    const auto at = static_cast<std::size_t>(row);
    return at < inBooksAlready.size() && inBooksAlready[at];
  };

  Reconciliation result;
  const EuroRow first = read(0);
  result.paypalBefore = first.balance - first.moved;
  result.paypalAfter = read(rows.size() - 1).balance;
  std::int64_t previous = result.paypalBefore, bookedSoFar = 0, inBooksSoFar = 0;
  std::vector<EuroRow> moment;  // the rows of one moment, read once
  const DateShape shape = ShapeOf(columns.dates);
  MonthOfDate nextMonth = MonthOf(statement, columns, shape, rows[0].row);
  for (std::size_t begin = 0; begin < rows.size();) {
    // What each row moved in PayPal's balance is its step in the balance column. Rows of one
    // moment are taken as they come: when together they step by what they moved together, each
    // counts as its own net, however the column runs between them.
    std::size_t end = begin + 1;
    while (end < rows.size() && order.Equal(rows[end], rows[begin])) ++end;
    moment.clear();
    std::int64_t movedTogether = 0;
    for (std::size_t i = begin; i < end; ++i) {
      movedTogether += moment.emplace_back(read(i)).moved;
    }
    const std::int64_t balanceAfter = moment.back().balance;
    const bool together = balanceAfter - previous == movedTogether;
    for (std::size_t i = begin; i < end; ++i) {
      const int row = rows[i].row;
      const EuroRow& euro = moment[i - begin];
      const std::int64_t step = together ? euro.moved : euro.balance - previous;
      if (!together) previous = euro.balance;
      const std::int64_t rowBooked = booked(row);
      bookedSoFar += rowBooked;
      // A row an earlier import booked and this one leaves out is where the books stand already.
      const bool bookedEarlier = rowBooked == 0 && inBooks(row);
      if (bookedEarlier) inBooksSoFar += step;
      if (auto gap = GapOf(step, rowBooked); gap && !bookedEarlier) {
        result.gaps.push_back({row, step, rowBooked, *gap});
      }
      // Each row's month is read once: as the next row's, then kept as this one's.
      const MonthOfDate month = nextMonth;
      nextMonth =
          i + 1 < rows.size() ? MonthOf(statement, columns, shape, rows[i + 1].row) : MonthOfDate();
      if (i + 1 == rows.size() || !(nextMonth == month)) {
        result.monthEnds.push_back(
            {std::string(month.View()), euro.balance, bookedSoFar, inBooksSoFar});
      }
    }
    previous = balanceAfter;
    begin = end;
  }
  result.inBooksCents = inBooksSoFar;
  std::sort(result.gaps.begin(), result.gaps.end(),
            [](const RowGap& a, const RowGap& b) { return a.row < b.row; });
  return result;
}
