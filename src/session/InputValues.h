#pragma once

#include <string>

#include "session/SessionInputs.h"

// The account texts and the document range as plain values: the inputs of a session that no
// window shows.
struct InputValues : SessionInputs {
  AccountFieldTexts accounts;
  std::string range;
  AccountFieldTexts AccountTexts() const override { return accounts; }
  std::string RangeText() const override { return range; }
};
