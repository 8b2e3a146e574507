#pragma once

#include <stdexcept>

// A call whose arguments do not go together or are not in the form the method takes, such as two
// lists of different lengths: the caller's fault, not the books'. Its reply is D-Bus's own error
// for invalid arguments (FailureReply.h), so that the caller can tell it from a failure of the
// host.
class CallerError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};
