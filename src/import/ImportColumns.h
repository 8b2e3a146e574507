#pragma once

// Columns of the import table.
namespace col {
inline constexpr int kOk = 0, kActive = 1, kCase = 2, kDebit = 3, kCredit = 4, kFeeAccount = 5,
                     kDate = 6, kGross = 7, kFee = 8, kText = 9;
inline constexpr int kCount = 10;
}  // namespace col
