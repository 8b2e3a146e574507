/*
 * Drives a CellTable through its public calls and checks what it reads back and what it tells its
 * observer. Many cases start from MakeTable, whose middle column has the header box, so column 1
 * is where cell clicks and header clicks affect each other. The observer cases attach a
 * RecordingObserver only after the table is filled, so the setup leaves no events, and then
 * compare the log with the expected one. The packing cases put the storage through rewrites,
 * shared tool tips, many colours and late columns, and judge it only by the values that come back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/CellTable.h"

namespace {

// Records what a view would be told.
class RecordingObserver : public CellTableObserver {
 public:
  void TableReset() override { events.push_back("reset"); }
  void CellChanged(int row, int column) override {
    // Row before column: "cell 0,2" is row 0, column 2.
    events.push_back("cell " + std::to_string(row) + "," + std::to_string(column));
  }
  void HeaderChanged(int column) override { events.push_back("header " + std::to_string(column)); }
  // Kept in call order, so comparing the whole vector checks the number and order of the
  // notifications as well as their content.
  std::vector<std::string> events;
};

// Neither colour is one that MakeTable gives its rows, so a cell that reads back red on grey was
// really written by the test.
const Colour kRed = Colour::Rgb(255, 0, 0);
const Colour kGrey = Colour::Rgb(128, 128, 128);

// Three columns, the middle one with a header box, and rows whose middle cells have the given
// check states.
CellTable MakeTable(const std::vector<std::int8_t>& checks) {
  CellTable table;
  table.InsertColumn("Ok?", Alignment::Left, 30);
  table.InsertColumn("Aktiv", Alignment::Left, 55);
  table.InsertColumn("Brutto", Alignment::Right, 60);
  // The header box starts unticked (0). The other two columns never get one and read -1.
  table.SetHeaderCheckbox(1, 0);
  for (std::size_t row = 0; row < checks.size(); ++row) {
    int index = table.InsertItem(static_cast<int>(row), "", Colour::WindowText(), Colour::Window());
    // 1 is ticked, 0 unticked, -1 no box: MakeTable({0, -1}) gives row 0 an empty box and row 1
    // none. Setting a box this way does not update the header, so fully ticked rows can stand
    // under an unticked header until someone clicks.
    table.SetCheckbox(index, 1, checks[row]);
  }
  return table;
}

TEST(CellTableTest, ColumnsKeepTitleAlignmentWidth) {
  CellTable table = MakeTable({});
  ASSERT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.Column(2).title, "Brutto");
  EXPECT_EQ(table.Column(2).alignment, Alignment::Right);
  EXPECT_EQ(table.Column(2).width, 60);
  EXPECT_EQ(table.GetHeaderCheckbox(0), -1);
  EXPECT_EQ(table.GetHeaderCheckbox(1), 0);
  // Column 7 does not exist; asking for it gives the same -1 as a column without a box.
  EXPECT_EQ(table.GetHeaderCheckbox(7), -1);
}

TEST(CellTableTest, InsertItemPlacesRowsAndColoursTheFirstCell) {
  CellTable table = MakeTable({});
  table.InsertItem(0, "b", kRed, kGrey);
  table.InsertItem(0, "a", Colour::WindowText(), Colour::Window());
  table.InsertItem(99, "c", Colour::WindowText(), Colour::Window());  // past the end: appended
  table.InsertItem(-5, "z", Colour::WindowText(), Colour::Window());  // before the start: first
  // The rows grow as b, then a b, then a b c, then z a b c: each insert at or before the start
  // pushes the others down.
  ASSERT_EQ(table.GetItemCount(), 4);
  EXPECT_EQ(table.GetItemText(0, 0), "z");
  EXPECT_EQ(table.GetItemText(1, 0), "a");
  EXPECT_EQ(table.GetItemText(2, 0), "b");
  EXPECT_EQ(table.GetItemText(3, 0), "c");
  // "b" went in at row 0 and was moved twice, by "a" and by "z". Its colours must have moved with
  // it.
  std::optional<Cell> cell = table.CellAt(2, 0);
  // The lines below dereference the optional, so the test has to stop here if it is empty.
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textColour, kRed);
  EXPECT_EQ(cell->background, kGrey);
  // The other cells start empty, without a box, not editable.
  EXPECT_EQ(table.GetItemText(2, 2), "");
  EXPECT_EQ(table.GetCheckbox(2, 2), -1);
  EXPECT_FALSE(table.IsEditable(2, 2));
}

TEST(CellTableTest, CellsHoldTextColoursBoxEditFlagAndToolTip) {
  CellTable table = MakeTable({0});
  // The amount is plain text to the table and comes back character for character.
  table.SetItemText(0, 2, "1.234,56", kRed, kGrey);
  table.SetCheckbox(0, 1, 1);
  table.SetEditable(0, 2, true);
  table.SetItemToolTipText(0, 0, "Konto fehlt");
  EXPECT_EQ(table.GetItemText(0, 2), "1.234,56");
  EXPECT_EQ(table.CellAt(0, 2)->textColour, kRed);
  EXPECT_EQ(table.CellAt(0, 2)->background, kGrey);
  EXPECT_EQ(table.GetCheckbox(0, 1), 1);
  EXPECT_TRUE(table.IsEditable(0, 2));
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "Konto fehlt");
}

TEST(CellTableTest, OutsideTheTableReadsDefaultsAndWritesNothing) {
  CellTable table = MakeTable({1});
  // Each pair breaks one bound of a table with row 0 and columns 0 to 2: row below, row equal to
  // the count, column below, column equal to the count.
  for (auto [row, column] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 3}}) {
    table.SetItemText(row, column, "x", kRed, kRed);
    table.SetCheckbox(row, column, 1);
    table.SetEditable(row, column, true);
    table.SetItemToolTipText(row, column, "x");
    EXPECT_EQ(table.GetItemText(row, column), "");
    EXPECT_EQ(table.GetCheckbox(row, column), -1);
    EXPECT_FALSE(table.IsEditable(row, column));
    EXPECT_EQ(table.GetItemToolTipText(row, column), "");
    EXPECT_FALSE(table.CellAt(row, column));
    EXPECT_FALSE(table.ClickCheckbox(row, column));
    EXPECT_FALSE(table.EndEdit(row, column, "x"));
  }
  // A write to row 1 must not have added that row.
  EXPECT_EQ(table.GetItemCount(), 1);
}

TEST(CellTableTest, DeleteAllItemsKeepsColumnsAndHeaderBox) {
  CellTable table = MakeTable({1, 1});
  // The header goes from 0 to 1 here, so the 1 checked at the end shows a tick that outlived the
  // rows and not the starting value.
  table.ClickHeader(1);
  table.DeleteAllItems();
  EXPECT_EQ(table.GetItemCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetHeaderCheckbox(1), 1);
}

TEST(CellTableTest, CellClickTogglesAndTicksHeaderOnlyWhenAllAreTicked) {
  CellTable table = MakeTable({1, 0, 1});
  // Row 1 is the one unticked box. Ticking it completes the column, and the header follows from 0
  // to 1.
  EXPECT_TRUE(table.ClickCheckbox(1, 1));
  EXPECT_EQ(table.GetCheckbox(1, 1), 1);
  EXPECT_EQ(table.GetHeaderCheckbox(1), 1);
  // One unticked row is enough to take the header's tick away, although rows 1 and 2 stay ticked.
  EXPECT_TRUE(table.ClickCheckbox(0, 1));
  EXPECT_EQ(table.GetCheckbox(0, 1), 0);
  EXPECT_EQ(table.GetHeaderCheckbox(1), 0);
  // A cell without a box is no box to click.
  EXPECT_FALSE(table.ClickCheckbox(0, 2));
  EXPECT_EQ(table.GetCheckbox(0, 2), -1);
}

TEST(CellTableTest, RowWithoutABoxKeepsTheHeaderUnticked) {
  // Row 1 has no box and counts as not ticked, so ticking row 0, the single box there is, does not
  // complete the column.
  CellTable table = MakeTable({0, -1});
  table.ClickCheckbox(0, 1);
  EXPECT_EQ(table.GetCheckbox(0, 1), 1);
  EXPECT_EQ(table.GetHeaderCheckbox(1), 0);
}

TEST(CellTableTest, CellClickLeavesAHeaderWithoutABoxAlone) {
  CellTable table = MakeTable({});
  table.InsertItem(0, "", Colour::WindowText(), Colour::Window());
  // Once clicked, this box makes column 2 fully ticked, which would tick a header that had a box.
  // The click must not create one.
  table.SetCheckbox(0, 2, 0);
  table.ClickCheckbox(0, 2);
  EXPECT_EQ(table.GetCheckbox(0, 2), 1);
  EXPECT_EQ(table.GetHeaderCheckbox(2), -1);
}

TEST(CellTableTest, HeaderClickTogglesAndSetsEveryRowBox) {
  // Right after a load: rows ticked, header not. The first click ticks the header, rows stay.
  CellTable table = MakeTable({1, 1, -1});
  EXPECT_TRUE(table.ClickHeader(1));
  EXPECT_EQ(table.GetHeaderCheckbox(1), 1);
  // Rows take the header's new value instead of being toggled one by one; toggling would have
  // turned these to 0.
  EXPECT_EQ(table.GetCheckbox(0, 1), 1);
  EXPECT_EQ(table.GetCheckbox(1, 1), 1);
  // The second clears every box; a row without a box gets none.
  EXPECT_TRUE(table.ClickHeader(1));
  EXPECT_EQ(table.GetHeaderCheckbox(1), 0);
  EXPECT_EQ(table.GetCheckbox(0, 1), 0);
  EXPECT_EQ(table.GetCheckbox(1, 1), 0);
  EXPECT_EQ(table.GetCheckbox(2, 1), -1);
  // Headers without a box do nothing.
  EXPECT_FALSE(table.ClickHeader(0));
  // Column 3 is one past the last column and is refused like a header without a box.
  EXPECT_FALSE(table.ClickHeader(3));
  EXPECT_EQ(table.GetHeaderCheckbox(0), -1);
}

TEST(CellTableTest, EndEditChangesOnlyEditableCells) {
  CellTable table = MakeTable({1});
  // SetItemText writes whether or not the cell is editable; the edit flag matters to EndEdit,
  // which returns false and keeps "alt" while it is off.
  table.SetItemText(0, 2, "alt", kRed, kGrey);
  EXPECT_FALSE(table.EndEdit(0, 2, "neu"));
  EXPECT_EQ(table.GetItemText(0, 2), "alt");
  table.SetEditable(0, 2, true);
  EXPECT_TRUE(table.EndEdit(0, 2, "neu"));
  EXPECT_EQ(table.GetItemText(0, 2), "neu");
  EXPECT_EQ(table.CellAt(0, 2)->textColour, kRed);  // colours stay
}

TEST(CellTableObserverTest, TellsEachChangeWhileDrawingIsOn) {
  CellTable table = MakeTable({0});
  RecordingObserver observer;
  table.SetObserver(&observer);
  table.SetItemText(0, 2, "x", kRed, kGrey);
  table.SetCheckbox(0, 1, 1);
  table.SetEditable(0, 2, true);
  table.SetEditable(0, 2, true);  // unchanged: nothing to tell
  table.SetItemToolTipText(0, 0, "t");
  table.SetHeaderCheckbox(1, 1);
  table.InsertItem(1, "", Colour::WindowText(), Colour::Window());
  table.DeleteAllItems();
  // Eight calls give seven events, as the repeated SetEditable is silent. Edit flag and tool tip
  // changes are told as cell changes, while inserting a row and deleting all rows are told as
  // resets, without a row number.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"cell 0,2", "cell 0,1", "cell 0,2",
                                                       "cell 0,0", "header 1", "reset", "reset"}));
}

TEST(CellTableObserverTest, DrawingOffTellsOneResetAtTheEnd) {
  CellTable table = MakeTable({1, 1});
  RecordingObserver observer;
  table.SetObserver(&observer);
  {
    RedrawLock outer(table);
    EXPECT_FALSE(table.IsRedrawOn());
    table.SetItemText(0, 0, "x", kRed, kGrey);
    {
      RedrawLock inner(table);
      table.SetCheckbox(1, 1, 0);
    }
    // The inner lock has ended but the outer one still holds, so drawing stays off and the changes
    // so far remain untold.
    EXPECT_FALSE(table.IsRedrawOn());  // calls nest
    table.ClickHeader(1);
    EXPECT_TRUE(observer.events.empty());
  }
  EXPECT_TRUE(table.IsRedrawOn());
  // The text, the single box and the header click all fold into the one reset sent when the outer
  // lock ends.
  EXPECT_EQ(observer.events, std::vector<std::string>{"reset"});
  // Off and on without a change tells nothing; an extra "on" is ignored.
  table.SetRedraw(false);
  table.SetRedraw(true);
  table.SetRedraw(true);
  EXPECT_TRUE(table.IsRedrawOn());
  // Still the one event from the locked block above.
  EXPECT_EQ(observer.events.size(), 1u);
}

TEST(CellTableObserverTest, HeaderClickOutsideALockTellsOneReset) {
  CellTable table = MakeTable({1, 1, 1});
  RecordingObserver observer;
  table.SetObserver(&observer);
  table.ClickHeader(1);
  // The click changes the header and three row boxes; one reset replaces what could have been four
  // separate events.
  EXPECT_EQ(observer.events, std::vector<std::string>{"reset"});
}

}  // namespace

// The cells are held packed; these cases change texts, tool tips and colours as the window does
// over a long session and check that every cell still reads back what was last written.
TEST(CellTablePackingTest, RewrittenTextsReadBackThroughCompaction) {
  CellTable table = MakeTable({});
  constexpr int kRows = 2000;
  for (int row = 0; row < kRows; ++row) {
    table.InsertItem(row, "", Colour::WindowText(), Colour::Window());
  }
  // Each round writes longer texts, so none fits its old place: the arena fills with gaps and
  // is compacted along the way (more than 1 MiB of waste).
  for (int round = 1; round <= 8; ++round) {
    // Rounds leave behind 2000 texts of 40, 80, 120 and more padding bytes. Replacing rounds 1 to
    // 4 discards about 800,000 bytes, and replacing round 5 takes the total to about 1,200,000,
    // past 1 MiB (1,048,576), so the limit is crossed during round 6 with two more rounds to
    // follow.
    std::string padding(static_cast<std::size_t>(round) * 40, 'x');
    for (int row = 0; row < kRows; ++row) {
      table.SetItemText(row, 2, std::to_string(row) + padding, kRed, kGrey);
    }
    table.SetItemText(0, 0, "kurz", kRed, kGrey);  // shorter: written in place
  }
  for (int row = 0; row < kRows; ++row) {
    // Only the last round counts: 8 * 40 = 320 padding characters. The row number in front makes
    // each text unique, so a cell that reads a neighbour's text is caught.
    ASSERT_EQ(table.GetItemText(row, 2), std::to_string(row) + std::string(320, 'x')) << row;
  }
  EXPECT_EQ(table.GetItemText(0, 0), "kurz");
  // Never written after its insert, so it must still be empty after the texts around it have
  // moved.
  EXPECT_EQ(table.GetItemText(1, 0), "");
}

TEST(CellTablePackingTest, ToolTipsSharedAcrossCellsStayPerCell) {
  CellTable table = MakeTable({1, 1, 1});
  for (int row = 0; row < 3; ++row) table.SetItemToolTipText(row, 0, "Sollkonto ungültig");
  // Row 1 gets another text and row 2 loses its own, while row 0 must go on reading the first one:
  // changing one cell may not alter the text it shared.
  table.SetItemToolTipText(1, 0, "Brutto ungültig");
  table.SetItemToolTipText(2, 0, "");
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "Sollkonto ungültig");
  EXPECT_EQ(table.GetItemToolTipText(1, 0), "Brutto ungültig");
  EXPECT_EQ(table.GetItemToolTipText(2, 0), "");
  // A text no cell holds any more is dropped; a new one may take its number.
  table.SetItemToolTipText(1, 0, "");
  table.SetItemToolTipText(2, 1, "Buchungstext fehlt");
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "Sollkonto ungültig");
  EXPECT_EQ(table.GetItemToolTipText(1, 0), "");
  EXPECT_EQ(table.GetItemToolTipText(2, 1), "Buchungstext fehlt");
  table.DeleteAllItems();
  table.InsertItem(0, "", Colour::WindowText(), Colour::Window());
  // A new row at an old index must not inherit the tool tip of the deleted one.
  EXPECT_EQ(table.GetItemToolTipText(0, 0), "");
}

TEST(CellTablePackingTest, ManyColoursKeepTheirValues) {
  CellTable table = MakeTable({});
  table.InsertItem(0, "", Colour::WindowText(), Colour::Window());
  // 256 text colours and 256 backgrounds, all different, make 512 values, more than one byte can
  // number. The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end
  // the loop.
  for (int shade = 0; shade < 256; ++shade) {
    auto value = static_cast<std::uint8_t>(shade);
    Colour colour = Colour::Rgb(value, 0, static_cast<std::uint8_t>(255 - shade));
    table.SetItemText(0, shade % 3, "x", colour, Colour::Rgb(0, value, 0));
    // Checked straight after the write, since the column cycles through 0, 1, 2 and the same cell
    // is overwritten three shades later.
    ASSERT_EQ(table.CellAt(0, shade % 3)->textColour, colour);
    ASSERT_EQ(table.CellAt(0, shade % 3)->background, Colour::Rgb(0, value, 0));
  }
}

TEST(CellTablePackingTest, ColumnAddedAfterRowsWidensEveryRow) {
  CellTable table;
  // There are no columns yet. The text and colours given here must turn up in column 0 once "Eins"
  // is added.
  table.InsertItem(0, "a", kRed, kGrey);
  table.InsertItem(1, "b", Colour::WindowText(), Colour::Window());
  table.InsertColumn("Eins", Alignment::Left, 10);
  table.InsertColumn("Zwei", Alignment::Left, 10);
  ASSERT_EQ(table.GetItemCount(), 2);
  EXPECT_EQ(table.GetItemText(0, 0), "a");
  EXPECT_EQ(table.CellAt(0, 0)->textColour, kRed);
  EXPECT_EQ(table.GetItemText(1, 0), "b");
  table.SetItemText(1, 1, "neu", kRed, kGrey);
  EXPECT_EQ(table.GetItemText(1, 1), "neu");
  // Only row 1 was written in the new column; row 0 keeps an empty cell with the default
  // background.
  EXPECT_EQ(table.GetItemText(0, 1), "");
  EXPECT_EQ(table.CellAt(0, 1)->background, Colour::Window());
}
