#pragma once

#include "import/CaseKind.h"

// The rows a command works on, as posting and the collection of debtors see the import table.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int RowCount() const = 0;
  virtual bool IsRowActive(int row) const = 0;
  // The row check, with its usual marks on the row's cells.
  virtual bool CheckRow(int row) = 0;
  // The row's case.
  virtual CaseKind Case(int row) const = 0;
};
