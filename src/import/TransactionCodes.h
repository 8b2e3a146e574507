#pragma once

#include <string_view>

// The statement's column with each row's unique key: the host remembers it for every posted row,
// so that a row loaded again is recognised.
inline constexpr std::string_view kTransactionCodeColumn = "Transaktionscode";
