#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/StatementTable.h"
#include "kit/CellTextSource.h"

// The booking texts of a statement's data rows: the fields of the settings' booking-text columns
// ('|' between their names), each followed by a blank. As the import table's source of its text
// column, keyed by data row, it makes a row's text when the table reads it. The statement must
// outlive it and stay unchanged while it is used.
class BookingTexts : public CellTextSource {
 public:
  BookingTexts(const StatementTable& statement, std::string_view columnNames);

  std::string Text(int dataRow) const;
  void Text(std::uint32_t dataRow, std::string& out) const override;

 private:
  const StatementTable& statement_;
  std::vector<std::optional<std::size_t>> columns_;
};
