#pragma once

#include <string>
#include <string_view>

#include "text/Amount.h"

// The gross amount and the fee of a statement row as the table shows them (normalised amount
// texts, empty when zero) and the two flags case detection works with, taken from those texts.
// A field that is not an amount in the statement's number form is shown as it stands and marked
// invalid; it counts as neither negative nor non-zero, and the row cannot be booked.
struct RowAmounts {
  std::string grossText;
  std::string feeText;
  bool grossNegative = false;
  bool feeNonZero = false;
  bool grossInvalid = false;
  bool feeInvalid = false;

  bool AnyInvalid() const { return grossInvalid || feeInvalid; }
};

// A field read as an amount in form: empty when it counts as zero (an empty field too), else the
// normal amount text; the field as it stands when it is no amount in that form.
std::string NormalisedAmountText(std::string_view field, NumberForm form);

RowAmounts MakeRowAmounts(std::string_view grossField, std::string_view feeField, NumberForm form);
