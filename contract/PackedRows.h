#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The rows of FindPostedRowsPacked, one byte array for a statement's worth of them: for each row
// its transaction code, a zero byte, its gross amount in cents as a decimal text, a zero byte.
// The client packs, the host unpacks; both follow these two functions.
namespace contract {

// Appends one row. A code holding a zero byte cannot be packed (nor sent as a D-Bus text): false,
// and packed is left as it was.
inline bool AppendPackedRow(std::string& packed, std::string_view code, std::int64_t grossCents) {
  if (code.find('\0') != std::string_view::npos) return false;
  packed.append(code);
  packed.push_back('\0');
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, grossCents);
  packed.append(digits, written.ptr);
  packed.push_back('\0');
  return true;
}

// The rows of a packed array, their codes viewing into it.
struct UnpackedRows {
  std::vector<std::string_view> codes;
  std::vector<std::int64_t> grossCents;
};

// Nothing when packed is not a sequence of whole rows: a row cut short, or an amount that is not
// an optional minus sign and digits within 64 bits.
inline std::optional<UnpackedRows> UnpackRows(std::string_view packed) {
  UnpackedRows rows;
  // Two zero bytes a row: the room for a statement's worth is taken once.
  const auto rowCount =
      static_cast<std::size_t>(std::count(packed.begin(), packed.end(), '\0')) / 2;
  rows.codes.reserve(rowCount);
  rows.grossCents.reserve(rowCount);
  while (!packed.empty()) {
    const std::size_t codeEnd = packed.find('\0');
    if (codeEnd == std::string_view::npos) return std::nullopt;
    const std::size_t amountEnd = packed.find('\0', codeEnd + 1);
    if (amountEnd == std::string_view::npos) return std::nullopt;
    const std::string_view amount = packed.substr(codeEnd + 1, amountEnd - codeEnd - 1);
    std::int64_t cents = 0;
    const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), cents);
    if (amount.empty() || error != std::errc() || end != amount.data() + amount.size())
      return std::nullopt;
    rows.codes.push_back(packed.substr(0, codeEnd));
    rows.grossCents.push_back(cents);
    packed.remove_prefix(amountEnd + 1);
  }
  return rows;
}

}  // namespace contract
