#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/CellTable.h"
#include "kit/TextArena.h"

// How the table stores its cells: short texts held once for every cell that shows them, long
// texts in their own place, colours as pairs, tool tips in the columns that have them. Each case
// writes through the table's public calls and reads back every cell it could have touched.

namespace {

const Colour kStorageRed = Colour::Rgb(255, 0, 0);

// Three columns and rows empty rows.
CellTable StorageTable(int rows) {
  CellTable table;
  for (const char* title : {"Eins", "Zwei", "Drei"}) table.InsertColumn(title, Alignment::Left, 10);
  for (int row = 0; row < rows; ++row) {
    table.InsertItem(row, "", Colour::WindowText(), Colour::Window());
  }
  return table;
}

void SetText(CellTable& table, int row, int column, std::string_view text) {
  table.SetItemText(row, column, text, Colour::WindowText(), Colour::Window());
}

// A tool tip per key, counting how often it is asked.
class KeyTips : public ToolTipSource {
 public:
  explicit KeyTips(std::string prefix) : prefix_(std::move(prefix)) {}
  std::string Text(std::uint32_t key) const override { return prefix_ + std::to_string(key); }

 private:
  std::string prefix_;
};

struct RewriteCase {
  const char* name;
  std::string first;   // every row's text in column 1
  std::string second;  // the text then written into the middle row only
};

std::vector<RewriteCase> RewriteCases() {
  const std::string long40(40, 'L'), long30(30, 'l');
  return {
      {"ShortByShorter", ">01", ">"},
      {"ShortByLongerShort", "?", "Zahlungseingang"},
      {"ShortByLong", "4970", long40},
      {"ShortByEmpty", "15.12.2026", ""},
      {"EmptyByShort", "", "?"},
      {"SixteenBytesBySeventeen", std::string(16, 's'), std::string(17, 's')},
      {"LongByShorterLong", long40, long30},
      {"LongByLongerLong", long30, long40},
      {"LongByShort", long40, ">"},
      {"LongByItsOwnStart", long40 + long30, long40},
      {"VeryLongByLong", std::string(300, 'V'), long40},
      {"LongByVeryLong", long40, std::string(70000, 'W')},
      {"At255Bytes", std::string(254, 'a'), std::string(255, 'b')},
      {"From256Bytes", std::string(256, 'a'), std::string(255, 'b')},
  };
}

}  // namespace

// A text written into one cell never changes another, whether the old text was shared with other
// cells, had a place of its own, or is written over in place.
TEST(CellStorageTest, RewritingOneCellLeavesTheOthers) {
  for (const RewriteCase& rewrite : RewriteCases()) {
    SCOPED_TRACE(rewrite.name);
    CellTable table = StorageTable(3);
    for (int row = 0; row < 3; ++row) SetText(table, row, 1, rewrite.first);
    SetText(table, 0, 2, rewrite.first + "!");
    SetText(table, 1, 1, rewrite.second);
    EXPECT_EQ(table.GetItemText(0, 1), rewrite.first);
    EXPECT_EQ(table.GetItemText(1, 1), rewrite.second);
    EXPECT_EQ(table.GetItemText(2, 1), rewrite.first);
    EXPECT_EQ(table.GetItemText(0, 2), rewrite.first + "!");
    // And back: the middle row shows the first text again, the others unchanged.
    SetText(table, 1, 1, rewrite.first);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(table.GetItemText(row, 1), rewrite.first) << row;
  }
}

// A cell's new text may be read from the table itself, from its own text or another cell's, also
// when the texts' buffer grows on the way.
TEST(CellStorageTest, TextReadFromTheTableItselfIsCopiedWhole) {
  constexpr int kRows = 3000;
  CellTable table = StorageTable(kRows);
  const std::string source = "Zahlung von Kunde 4711 für Rechnung R-2026-0815";
  SetText(table, 0, 0, source);
  for (int row = 1; row < kRows; ++row) SetText(table, row, 0, table.ItemText(row - 1, 0));
  SetText(table, 5, 0, table.ItemText(5, 0).substr(8));
  SetText(table, 6, 0, table.ItemText(6, 0).substr(0, 20));
  EXPECT_EQ(table.GetItemText(kRows - 1, 0), source);
  EXPECT_EQ(table.GetItemText(5, 0), source.substr(8));
  EXPECT_EQ(table.GetItemText(6, 0), source.substr(0, 20));
  EXPECT_EQ(table.GetItemText(7, 0), source);
}

// Short texts that no cell shows any more go at the next compaction: rewriting every cell with new
// short texts round after round keeps the texts' bytes near what the cells show.
TEST(CellStorageTest, ShortTextsNoCellShowsAreDroppedByCompaction) {
  constexpr int kRows = 2000;
  CellTable table = StorageTable(kRows);
  for (int round = 0; round < 300; ++round) {
    for (int row = 0; row < kRows; ++row) {
      SetText(table, row, 1, std::to_string(round) + ":" + std::to_string(row));
    }
    SetText(table, round % kRows, 2, "bleibt");
  }
  for (int row = 0; row < kRows; ++row) {
    ASSERT_EQ(table.GetItemText(row, 1), "299:" + std::to_string(row)) << row;
  }
  EXPECT_EQ(table.GetItemText(0, 2), "bleibt");
  EXPECT_EQ(table.GetItemText(299, 2), "bleibt");
  // 300 rounds wrote some 5 MB of distinct short texts; compaction keeps the waste near 1 MiB.
  EXPECT_LT(table.TextBytes(), std::size_t{3} << 20);
}

TEST(CellStorageTest, RowsInsertedInTheMiddleKeepEveryPartOfTheirNeighbours) {
  CellTable table = StorageTable(2);
  SetText(table, 0, 1, "oben");
  SetText(table, 1, 1, std::string(40, 'u'));
  table.SetItemToolTipText(0, 2, "Tipp oben");
  table.SetItemToolTipSource(1, 2, std::make_shared<KeyTips>("unten "), 7);
  table.SetCheckbox(1, 0, 1);
  table.SetEditable(1, 1, true);
  table.SetItemColours(1, 2, kStorageRed, Colour::Window());
  table.InsertItem(1, "neu", kStorageRed, kStorageRed);
  ASSERT_EQ(table.GetItemCount(), 3);
  EXPECT_EQ(table.GetItemText(0, 1), "oben");
  EXPECT_EQ(table.GetItemToolTipText(0, 2), "Tipp oben");
  EXPECT_EQ(table.GetItemText(1, 0), "neu");
  EXPECT_FALSE(table.HasItemToolTip(1, 2));
  EXPECT_EQ(table.GetCheckbox(1, 0), -1);
  EXPECT_EQ(table.GetItemText(2, 1), std::string(40, 'u'));
  EXPECT_EQ(table.GetItemToolTipText(2, 2), "unten 7");
  EXPECT_EQ(table.GetCheckbox(2, 0), 1);
  EXPECT_TRUE(table.IsEditable(2, 1));
  EXPECT_EQ(table.ItemTextColour(2, 2), kStorageRed);
}

// Every pair of text colour and background the table has seen keeps its own number.
TEST(CellStorageTest, ManyColourPairsEachReadBack) {
  CellTable table = StorageTable(64);
  auto textOf = [](int row, int column) {
    return Colour::Rgb(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), 1);
  };
  auto backgroundOf = [](int row, int column) {
    return Colour::Rgb(2, static_cast<std::uint8_t>(column * 7), static_cast<std::uint8_t>(row));
  };
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 3; ++column) {
      table.SetItemColours(row, column, textOf(row, column), backgroundOf(row, column));
    }
  }
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 3; ++column) {
      ASSERT_EQ(table.ItemTextColour(row, column), textOf(row, column)) << row << "," << column;
      ASSERT_EQ(table.ItemBackground(row, column), backgroundOf(row, column));
    }
  }
  // The same colours as each other's text and background are different pairs.
  table.SetItemColours(0, 0, Colour::Window(), Colour::WindowText());
  EXPECT_EQ(table.ItemTextColour(0, 0), Colour::Window());
  EXPECT_EQ(table.ItemBackground(0, 0), Colour::WindowText());
}

TEST(CellStorageTest, PairsPast65536AreRefused) {
  CellTable table = StorageTable(1);
  // The default pair is the first; 65,535 more fit.
  for (int pair = 1; pair < 65536; ++pair) {
    table.SetItemColours(0, 0, Colour::Rgb(static_cast<std::uint8_t>(pair >> 8), 0, 0),
                         Colour::Rgb(0, static_cast<std::uint8_t>(pair), 0));
  }
  EXPECT_THROW(table.SetItemColours(0, 1, kStorageRed, kStorageRed), std::length_error);
  EXPECT_EQ(table.ItemTextColour(0, 1), Colour::WindowText());
}

// A source of tool tips is held while a cell reads from it, and let go when none does.
TEST(CellStorageTest, ToolTipSourcesAreHeldWhileUsedAndTheirNumbersReused) {
  CellTable table = StorageTable(3);
  auto first = std::make_shared<KeyTips>("a");
  std::weak_ptr<KeyTips> firstWatch = first;
  table.SetItemToolTipSource(0, 1, first, 10);
  table.SetItemToolTipSource(1, 1, first, 11);
  first.reset();
  auto second = std::make_shared<KeyTips>("b");
  table.SetItemToolTipSource(2, 1, second, 12);
  EXPECT_EQ(table.GetItemToolTipText(0, 1), "a10");
  EXPECT_EQ(table.GetItemToolTipText(1, 1), "a11");

  table.SetItemToolTipText(0, 1, "fest");
  EXPECT_FALSE(firstWatch.expired());  // row 1 still reads from it
  table.SetItemToolTipSource(1, 1, second, 13);
  EXPECT_TRUE(firstWatch.expired());

  // A new source may take the freed number; each cell still reads its own.
  auto third = std::make_shared<KeyTips>("c");
  std::weak_ptr<KeyTips> thirdWatch = third;
  table.SetItemToolTipSource(0, 2, third, 14);
  third.reset();
  EXPECT_EQ(table.GetItemToolTipText(0, 1), "fest");
  EXPECT_EQ(table.GetItemToolTipText(1, 1), "b13");
  EXPECT_EQ(table.GetItemToolTipText(2, 1), "b12");
  EXPECT_EQ(table.GetItemToolTipText(0, 2), "c14");

  // The same source at another key, then a null source (a tip, empty), then no tip.
  table.SetItemToolTipSource(0, 2, second, 15);
  EXPECT_EQ(table.GetItemToolTipText(0, 2), "b15");
  EXPECT_TRUE(thirdWatch.expired());
  table.SetItemToolTipSource(0, 2, nullptr, 0);
  EXPECT_TRUE(table.HasItemToolTip(0, 2));
  EXPECT_EQ(table.GetItemToolTipText(0, 2), "");
  table.SetItemToolTipText(0, 2, "");
  EXPECT_FALSE(table.HasItemToolTip(0, 2));

  std::weak_ptr<KeyTips> secondWatch = second;
  second.reset();
  EXPECT_FALSE(secondWatch.expired());
  table.DeleteAllItems();
  EXPECT_TRUE(secondWatch.expired());
}

TEST(CellStorageTest, ToolTipsFollowTheirCellsWhenColumnsAreAddedAfterRows) {
  CellTable table;
  table.InsertItem(0, "a", Colour::WindowText(), Colour::Window());
  table.SetItemToolTipText(0, 0, "vorher");
  table.InsertColumn("Eins", Alignment::Left, 10);
  table.InsertColumn("Zwei", Alignment::Left, 10);
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "vorher");
  EXPECT_FALSE(table.HasItemToolTip(0, 1));
  table.SetItemToolTipText(0, 1, "nachher");
  EXPECT_EQ(table.GetItemToolTipText(0, 1), "nachher");
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "vorher");
}

// The arena's own limit, which a table reaches only at 4 GiB of text: a text that does not fit
// is refused whole, and the texts before it stay.
TEST(TextArenaTest, TextPastTheLimitIsRefusedAndTheOthersStay) {
  TextArena arena(90);  // room for the empty text, two of 30 bytes and a short one
  const std::string long30(30, 'x');
  const TextArena::Ref first = arena.Add(long30);
  const TextArena::Ref shared = arena.Add("kurz");
  EXPECT_EQ(arena.Add("kurz"), shared);  // held once: no room taken again
  const TextArena::Ref second = arena.Add(long30);
  EXPECT_THROW(arena.Add(long30), std::length_error);
  EXPECT_THROW(arena.Replace(first, std::string(31, 'y')), std::length_error);
  EXPECT_EQ(arena.View(first), long30);
  EXPECT_EQ(arena.View(second), long30);
  EXPECT_EQ(arena.View(shared), "kurz");
  // Written over in place, a text needs no more room.
  EXPECT_EQ(arena.Replace(first, std::string(20, 'z')), first);
  EXPECT_EQ(arena.View(first), std::string(20, 'z'));
}

namespace {

// The text of a key: a long one, as a booking text is, so that a held copy would show in the
// table's text bytes.
class KeyTexts : public CellTextSource {
 public:
  void Text(std::uint32_t key, std::string& out) const override {
    out = "Zahlung erhalten von Kunde Nummer " + std::to_string(key);
  }
};

std::string KeyText(std::uint32_t key) {
  std::string text;
  KeyTexts().Text(key, text);
  return text;
}

void SetKey(CellTable& table, int row, int column, std::uint32_t key) {
  table.SetItemTextKey(row, column, key, Colour::WindowText(), Colour::Window());
}

}  // namespace

// Cells keyed to their column's source show its text, made when read, and hold none of it; a
// text set into such a cell takes its place only when it differs.
TEST(CellStorageTest, KeyedCellsShowTheirSourcesTextUntilAnotherIsSet) {
  CellTable table = StorageTable(3);
  const std::size_t emptyTable = table.TextBytes();
  table.SetColumnTextSource(1, std::make_shared<KeyTexts>());
  for (int row = 0; row < 3; ++row) SetKey(table, row, 1, static_cast<std::uint32_t>(row + 10));
  EXPECT_EQ(table.TextBytes(), emptyTable);
  EXPECT_EQ(table.ItemText(2, 1), KeyText(12));
  EXPECT_EQ(table.GetItemText(0, 1), KeyText(10));
  EXPECT_EQ(table.CellAt(1, 1)->text, KeyText(11));

  SetText(table, 0, 1, KeyText(10));  // the same text: still made, not held
  EXPECT_EQ(table.TextBytes(), emptyTable);
  SetText(table, 1, 1, "von Hand geändert");
  EXPECT_EQ(table.ItemText(1, 1), "von Hand geändert");
  EXPECT_GT(table.TextBytes(), emptyTable);
  table.SetEditable(2, 1, true);
  EXPECT_TRUE(table.EndEdit(2, 1, "bearbeitet"));
  EXPECT_EQ(table.ItemText(2, 1), "bearbeitet");
  EXPECT_EQ(table.ItemText(0, 1), KeyText(10));

  // A column without a source shows nothing for a keyed cell.
  SetKey(table, 0, 2, 7);
  EXPECT_EQ(table.ItemText(0, 2), "");
}

// A key names the text, not the row: rows inserted before keyed cells, and texts moved by a
// compaction around them, leave each keyed cell with its own text.
TEST(CellStorageTest, KeyedTextsSurviveInsertsAndCompaction) {
  CellTable table = StorageTable(4);
  table.SetColumnTextSource(0, std::make_shared<KeyTexts>());
  for (int row = 0; row < 4; ++row) SetKey(table, row, 0, static_cast<std::uint32_t>(row));
  table.InsertItem(1, "neu", Colour::WindowText(), Colour::Window());
  const std::vector<std::string> expected = {KeyText(0), "neu", KeyText(1), KeyText(2), KeyText(3)};
  for (int pass = 0; pass < 200; ++pass) {
    SetText(table, 4, 2, std::string(40 + static_cast<std::size_t>(pass % 7), 'x'));  // waste
  }
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(table.ItemText(row, 0), expected[static_cast<std::size_t>(row)]) << row;
  }

  // A keyed cell that held its own text lets it go.
  SetText(table, 0, 1, std::string(60, 'y'));
  const std::size_t held = table.TextBytes();
  SetKey(table, 0, 1, 99);
  EXPECT_LT(table.TextBytes(), held);
  EXPECT_EQ(table.ItemText(0, 1), "");  // column 1 has no source
}
