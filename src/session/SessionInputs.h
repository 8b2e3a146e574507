#pragma once

#include <string>

#include "import/ImportContext.h"

// What the session reads from the user's controls at the moment it needs them: the three account
// fields and the document range chosen for the records.
class SessionInputs {
 public:
  virtual ~SessionInputs() = default;
  virtual AccountFieldTexts AccountTexts() const = 0;
  virtual std::string RangeText() const = 0;
};
