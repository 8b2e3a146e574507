#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/StatementTable.h"
#include "text/Amount.h"

// The statement's columns that tie the rows of one PayPal event together; a missing one is
// nothing. Without the link column no row is tied to another.
struct LinkColumns {
  std::optional<std::size_t> link;  // the code of the row a row belongs to
  std::optional<std::size_t> code, type, currency, gross, fee, net;
  NumberForm numbers = NumberForm::German;  // the form the amounts are written in
};

// The values of the type column that give a row its part in an event.
struct LinkTypes {
  std::vector<std::string> conversions;  // a currency conversion, one side of it
  std::vector<std::string> releases;     // money held back and given free again
  std::vector<std::string> reversals;    // a transfer that PayPal took back
};

// What a row is within its event.
enum class LinkRole : std::uint8_t {
  None,              // a row of its own
  ConvertedPayment,  // a payment in another currency that PayPal converted to or from euros
  Conversion,        // one side of that conversion
  HoldReleased,      // a hold and its release, which cancel out
  Reversed,          // a transfer and its reversal, which cancel out
  CartItem,          // an item of a shopping cart; its parent row carries the money
  ReachesPast,  // a conversion, release or reversal whose other rows the statement does not hold
                // (before its first or after its last row): booked as a row of its own
};

// A converted payment in both currencies, in cents. The euro gross and fee are the foreign ones at
// the event's own rate (euro net / foreign net); the fee is rounded half away from zero and the
// gross takes the rest, so that gross plus fee is the euro amount PayPal booked, exactly.
struct ConvertedAmounts {
  std::string currency;
  std::int64_t foreignGross = 0, foreignFee = 0;
  std::int64_t euroGross = 0, euroFee = 0;
  int foreignSide = -1, euroSide = -1;  // the data rows of the conversion

  std::int64_t ForeignNet() const { return foreignGross + foreignFee; }
  std::int64_t EuroNet() const { return euroGross + euroFee; }
};

// Kept small: a statement may have a million rows.
struct RowLink {
  LinkRole role = LinkRole::None;
  // The data row it goes with: a converted payment's euro side, a conversion's payment, a hold's
  // release (and the other way round), a reversal's transfer, a cart item's parent; -1 for none.
  int partner = -1;
};

// The parts every data row plays in its event, found once for a statement.
class LinkedRows {
 public:
  LinkedRows() = default;
  LinkedRows(const StatementTable& statement, const LinkColumns& columns, const LinkTypes& types);

  // Whether the statement has the link column at all.
  bool HasLinkColumn() const { return linkColumn_.has_value(); }
  std::optional<std::size_t> LinkColumn() const { return linkColumn_; }
  // The column of each row's own code, which a row's partner is named by.
  std::optional<std::size_t> CodeColumn() const { return codeColumn_; }
  // RowLink{} for a row of its own or one the statement does not have.
  RowLink Of(int dataRow) const;
  // A converted payment's amounts; nothing for any other row.
  const ConvertedAmounts* Converted(int dataRow) const;
  // The row's part is to be left out of the booking: a conversion, hold, release, reversed
  // transfer or cart item.
  bool LeftOut(int dataRow) const;

 private:
  friend class LinkedRowsFinder;
  std::optional<std::size_t> linkColumn_, codeColumn_;
  std::vector<RowLink> rows_;  // one per data row; none without the link column
  std::vector<std::pair<int, ConvertedAmounts>> converted_;  // by data row, ascending
};

// The rate of a converted payment as the tool tip shows it: euros per unit of the foreign
// currency, four decimals, German form ("0,9240").
std::string ConversionRateText(const ConvertedAmounts& amounts);

// The type list of a settings line: its values between semicolons, blanks around them dropped.
std::vector<std::string> SplitTypeList(std::string_view list);
