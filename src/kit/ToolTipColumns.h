#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/SharedTexts.h"
#include "kit/ToolTipSource.h"

// The tool tips of a table's cells, column by column: a table has tool tips in a few of its
// columns only, so a column holds them only once one of its cells gets one. A tip is a number of
// a shared text, or a source's number and the key it is made from. Rows and columns are the
// caller's to check.
class ToolTipColumns {
 public:
  void SetText(std::size_t row, std::size_t column, std::string_view text);
  void SetSource(std::size_t row, std::size_t column, std::shared_ptr<const ToolTipSource> source,
                 std::uint32_t key);
  std::string Text(std::size_t row, std::size_t column) const;
  bool Has(std::size_t row, std::size_t column) const;

  // A row without tool tips, placed before row (rows after it move down).
  void InsertRow(std::size_t row);
  // Room for this many rows in the columns that have tips, and those that get them later.
  void Reserve(std::size_t rows);
  // No rows any more, and the memory given back.
  void Clear();

 private:
  struct Tip {
    std::uint32_t source = 0;  // 0: value is a number of texts_
    std::uint32_t value = 0;   // the shared text's number, or the source's key
  };
  const Tip* Find(std::size_t row, std::size_t column) const;
  Tip& Make(std::size_t row, std::size_t column);
  void Release(Tip& tip);

  std::vector<std::vector<Tip>> columns_;  // each empty or one tip a row
  std::size_t rows_ = 0;
  std::size_t reservedRows_ = 0;
  SharedTexts texts_;
  ToolTipSources sources_;
};
