#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import/StatementReader.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "text/Text.h"

// How the statement is held: field ends in 16 bits from the row's start until a row passes
// 64 KiB, the text cut where it was read, the file read straight into the table.
namespace {

using StoreRows = std::vector<std::vector<std::string>>;

StoreRows StoredRows(const StatementTable& table) {
  StoreRows rows;
  for (std::size_t row = 0; row < table.size(); ++row) rows.push_back(table.Row(row));
  return rows;
}

// The rows as a statement's lines: fields joined by commas, a line feed after each line (so a
// row's last field must not be empty: a separator at the end adds none).
std::string LinesOf(const StoreRows& rows) {
  std::string text;
  for (const std::vector<std::string>& fields : rows) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
      if (column > 0) text += ',';
      text += fields[column];
    }
    text += '\n';
  }
  return text;
}

struct LongRowCase {
  const char* name;
  StoreRows rows;
  friend void PrintTo(const LongRowCase& c, std::ostream* out) { *out << c.name; }
};

class LongRows : public ::testing::TestWithParam<LongRowCase> {};

// Both ways of building, cut from text in place and added field by field, give back every field
// of every row, whatever the rows' lengths.
TEST_P(LongRows, EveryFieldReadsBack) {
  const StoreRows& rows = GetParam().rows;
  StatementTable cut;
  ASSERT_TRUE(SplitStatementText(LinesOf(rows), cut));
  EXPECT_EQ(StoredRows(cut), rows);

  StatementTable added;
  for (const std::vector<std::string>& fields : rows) {
    added.AddRow();
    for (const std::string& field : fields) ASSERT_TRUE(added.AddField(field));
  }
  EXPECT_EQ(StoredRows(added), rows);
  EXPECT_EQ(added, cut);
}

const std::string kLongest16(65535, 'a');  // the longest row text 16 bits reach
const std::string kPast16(65536, 'b');

INSTANTIATE_TEST_SUITE_P(
    Store, LongRows,
    ::testing::Values(
        LongRowCase{"RowOfExactly16Bits", {{"h"}, {kLongest16}, {"x", "y"}}},
        LongRowCase{"RowOneBytePast16Bits", {{"h"}, {kPast16}, {"x", "y"}}},
        LongRowCase{"FieldsAfterTheLongFieldInItsRow",
                    {{"h", "i"}, {"a", kPast16, "", "c"}, {"z"}}},
        // Many short fields that only together pass 64 KiB: their ends from the row's start do.
        LongRowCase{"ManyFieldsTogetherPast16Bits",
                    {{"h"}, std::vector<std::string>(9000, "12345678"), {"last"}}},
        LongRowCase{"LongRowsOnly", {{kPast16, kLongest16}, {kLongest16, kPast16}}},
        // Rows far into the text: the row's start, not the field's end, takes the distance.
        LongRowCase{"ShortRowsPastSixtyFourKiBOfText", StoreRows(20000, {"abcd", "", "efgh"})},
        LongRowCase{"BlankRowsAroundALongRow", {{}, {kPast16}, {}, {"", "x"}, {}}}),
    [](const ::testing::TestParamInfo<LongRowCase>& test) { return test.param.name; });

TEST(StatementStoreTest, CopyKeepsEveryFieldAfterTheOriginalGoes) {
  StatementTable copied;
  {
    StatementTable loaded;
    ASSERT_TRUE(SplitStatementText("\"a\",\"b\"\n\n" + kPast16 + ",c\n", loaded));
    copied = loaded;
    EXPECT_EQ(copied, loaded);
  }
  EXPECT_EQ(StoredRows(copied), (StoreRows{{"a", "b"}, {}, {kPast16, "c"}}));
}

// Tables of the same rows are equal however each was built; a mark or a cut makes them differ.
TEST(StatementStoreTest, EqualityLooksAtRowsFieldsAndMarks) {
  StatementTable cut;
  ASSERT_TRUE(SplitStatementText(" a ,\"b\"\n\nc", cut));
  const StatementTable written = {{"a", "b"}, {}, {"c"}};
  EXPECT_EQ(cut, written);
  EXPECT_NE(cut, (StatementTable{{"a", "b"}, {"c"}}));
  EXPECT_NE(cut, (StatementTable{{"a", "b"}, {}, {"c", ""}}));
  StatementTable marked;
  ASSERT_TRUE(SplitStatementText("a,b\n\nc\"", marked));
  EXPECT_NE(marked, written);
}

// Windows-1252 is turned into UTF-8 inside the bytes read: every 8-bit byte, wherever it stands
// among plain ones, comes out as the code page's conversion gives it.
TEST(StatementStoreTest, EveryEightBitByteConvertsWhereItStands) {
  std::string eightBit;
  for (int byte = 0x80; byte <= 0xFF; ++byte) eightBit += static_cast<char>(byte);
  for (const std::string& field :
       {eightBit, "x" + eightBit, eightBit + "x", "abc" + eightBit + "def", std::string("plain")}) {
    SCOPED_TRACE(field);
    StatementTable table;
    // Between two ASCII fields, so that trimming leaves the converted no-break space alone.
    SplitStatementBytes("a,[" + field + "],b", table);
    EXPECT_EQ(StoredRows(table), (StoreRows{{"a", "[" + Cp1252ToUtf8(field) + "]", "b"}}));
    EXPECT_EQ(DecodeStatementBytes("a,[" + field + "],b"), "a,[" + Cp1252ToUtf8(field) + "],b");
  }
}

// The file's bytes go straight into the table: sizes around the reading's steps read whole.
TEST(StatementStoreTest, FilesOfEverySizeAroundTheReadStepReadWhole) {
  const TempFolder folder;
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 131072u, 200001u}) {
    SCOPED_TRACE(size);
    std::string bytes = "\xEF\xBB\xBF";
    for (std::size_t line = 0; bytes.size() < size; ++line) {
      bytes += "\"" + std::to_string(line) +
               "\",Gr\xC3\xBC\xC3\x9F"
               "e\r\n";
    }
    bytes.resize(size);
    const std::filesystem::path path = folder / "statement.csv";
    ASSERT_TRUE(WriteBytes(path, bytes));
    StatementTable read;
    ASSERT_EQ(ReadStatementTable(path, read), StatementReadResult::Read);
    StatementTable split;
    SplitStatementBytes(bytes, split);
    EXPECT_EQ(read, split);
    // A row per line, a final one without its line feed too; a bare byte-order mark is no line.
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    const bool noText = bytes.empty() || bytes == "\xEF\xBB\xBF";
    EXPECT_EQ(read.size(), noText ? 0 : lines + (bytes.ends_with('\n') ? 0 : 1));
  }
}

}  // namespace
