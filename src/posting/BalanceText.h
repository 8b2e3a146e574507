#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The host's balance in cents as an amount text: written "%03d" with a comma before the last two
// digits, read back and written as an amount, so -7 gives "-0,07" and 123456789 "1.234.567,89".
std::string BalanceText(std::int32_t cents);

// Cents as an amount text: 123456789 gives "1.234.567,89"; the same text as BalanceText for
// any cents the host can report.
std::string CentsText(std::int64_t cents);

// total plus the amount in text, kept to two decimals by writing and reading it as an amount.
double AddRoundedAmount(double total, std::string_view amountText);
