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
// columns only, so a column holds them only once one of its cells gets one: 4 bytes a row, and 4
// more where a source makes them. A tip is a number of a shared text, or a source's number and the
// key it is made from. Rows and columns are the caller's to check.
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
  // A cell's tip: 0 for none, a number of texts_, or kFromSource and a number of sources_, whose
  // key the column's keys hold.
  static constexpr std::uint32_t kFromSource = 0x80000000;
  struct Column {
    std::vector<std::uint32_t> tips;  // empty, or one a row
    std::vector<std::uint32_t> keys;  // empty, or one a row once a source gives a tip here
  };
  const Column* Find(std::size_t column) const;
  Column& Make(std::size_t column);
  void Release(std::uint32_t tip);

  std::vector<Column> columns_;
  std::size_t rows_ = 0;
  std::size_t reservedRows_ = 0;
  SharedTexts texts_;
  ToolTipSources sources_;
};
