#pragma once

#include <cstddef>

// What the host takes from any caller. Refused before any work, with an error number of its own.
// The module reads the same figures, to refuse an oversize posting before it sends anything.
namespace host_limits {

// The whole text of one AddBookingsToBatch call, in UTF-8 bytes: 250 bytes for each of 400,000
// rows (a purchase line with a long booking text is about 150). A D-Bus message can carry at most
// 128 MiB in all.
inline constexpr std::size_t kMaxBatchBytes = 100'000'000;

// One field of a record line, and one text argument of CreateDebtor, in UTF-8 bytes.
inline constexpr std::size_t kMaxTextBytes = 4'000;

}  // namespace host_limits
