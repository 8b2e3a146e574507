#pragma once

#include <exception>
#include <string>

// The D-Bus error that ends a call whose handler failed: every exception becomes a reply, so a
// failing call never takes the host down with it.
struct FailureReply {
  std::string name;     // the D-Bus error name
  std::string message;  // German, shown to the user by the module
};

FailureReply DescribeFailure(const std::exception_ptr& failure);
