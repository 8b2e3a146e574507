#pragma once

#include <cstdint>
#include <string>

// Texts a table's column makes from a key when they are read, instead of holding them: the
// import table's booking texts come from its statement, and holding a million of them would add
// half again to what the statement itself takes.
class CellTextSource {
 public:
  virtual ~CellTextSource() = default;
  // Writes the text for key into out, in place of what out held.
  virtual void Text(std::uint32_t key, std::string& out) const = 0;
};
