#pragma once

// Columns of the import table.
namespace col {
inline constexpr int kOk = 0, kActive = 1, kCase = 2, kDebit = 3, kCredit = 4, kFeeAccount = 5,
                     kDate = 6, kGross = 7, kFee = 8, kText = 9;
inline constexpr int kCount = 10;
}  // namespace col

// CaseKind texts.
namespace casekind {
inline constexpr const char* kTransferIn = "Umbuchung (ein)";
inline constexpr const char* kTransferOut = "Umbuchung (aus)";
inline constexpr const char* kPurchase = "Kauf";
inline constexpr const char* kSale = "Verkauf";
inline constexpr const char* kIgnore = "ignorieren";
}  // namespace casekind
