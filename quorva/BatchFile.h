#pragma once

#include <string>
#include <variant>

#include "HostErrors.h"

// The records that PostBatchFromFile receives as a file descriptor, read into a text of the
// host's own: the caller keeps the file and could change it while the host parses, so the host
// never reads it in place. Refused with kBatchFile unless the descriptor is a regular file open
// for reading that holds as many bytes as it said, and with kBatchTooLarge, unread, when it is
// larger than host_limits::kMaxBatchBytes.
std::variant<std::string, host_errors::Refusal> ReadBatchFile(int descriptor);
