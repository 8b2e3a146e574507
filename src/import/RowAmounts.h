#pragma once

#include <string>
#include <string_view>

// The gross amount and the fee of a statement row as the table shows them (normalised amount
// texts, empty when zero) and the two flags case detection works with, taken from those texts.
struct RowAmounts {
  std::string grossText;
  std::string feeText;
  bool grossNegative = false;
  bool feeNonZero = false;
};

// A field read as an amount: empty when it counts as zero, else the normal amount text.
std::string NormalisedAmountText(std::string_view field);

RowAmounts MakeRowAmounts(std::string_view grossField, std::string_view feeField);
