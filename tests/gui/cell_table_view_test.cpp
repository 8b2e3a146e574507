/*
 * Drives a real CellTableView over a CellTable and checks both directions between them. Changes
 * made to the table must reach the view through its model, with colours, boxes, tooltips and
 * column widths, and held back while a RedrawLock lives. Simulated clicks and keys on the view
 * must change the table and be reported through the view's signals. Tests that use the mouse or
 * grab pixels call Show first, since cell positions are only meaningful once the window is laid
 * out.
 */
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "GuiFixture.h"
#include "kit/qt/CellTableModel.h"
#include "kit/qt/CellTableView.h"
#include "support/Entry.h"

namespace {

const Colour kRedColour = Colour::Rgb(255, 0, 0);
const Colour kWhiteColour = Colour::Rgb(255, 255, 255);

// Three columns: a box column with a header box, a right-aligned number, an editable text.
class CellTableViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }
  void SetUp() override {
    table.InsertColumn("Aktiv", Alignment::Left, 55);
    table.InsertColumn("Brutto", Alignment::Right, 70);
    table.InsertColumn("Text", Alignment::Left, 200);
    // The header box starts cleared although AddRows ticks each row's box, so the header state is
    // not worked out from the rows when they are added.
    table.SetHeaderCheckbox(0, 0);
    view = std::make_unique<CellTableView>(table);
    view->resize(400, 300);
  }
  void AddRows(int count) {
    // The lock holds back the view's updates until it goes out of scope at the end of the
    // function, so filling 1000 rows does not cost an update per cell.
    RedrawLock lock(table);
    for (int row = 0; row < count; ++row) {
      table.InsertItem(row, "", Colour::WindowText(), Colour::Window());
      table.SetCheckbox(row, 0, 1);
      table.SetItemText(row, 1, std::to_string(row) + ",00", Colour::WindowText(),
                        Colour::Window());
      table.SetItemText(row, 2, "Zeile " + std::to_string(row), Colour::WindowText(),
                        Colour::Window());
    }
  }
  void Show() {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  // Reads through the view's model instead of the table, so a check covers what the view is given
  // to draw.
  QVariant Data(int row, int column, int role) {
    return view->model()->data(view->model()->index(row, column), role);
  }

  CellTable table;
  // Declared after the table it is built on, so it is destroyed first and never outlives that
  // table.
  std::unique_ptr<CellTableView> view;
};

TEST_F(CellTableViewTest, ModelShowsEveryPropertyOfACell) {
  AddRows(2);
  // Text and both colours differ from what AddRows wrote, so the checks below cannot pass on
  // leftover values.
  table.SetItemText(1, 1, "-5,00", kWhiteColour, kRedColour);
  table.SetItemToolTipText(1, 1, "Sollkonto ungültig");
  table.SetEditable(1, 2, true);
  const QPalette palette = view->palette();

  EXPECT_EQ(Data(1, 1, Qt::DisplayRole).toString(), QStringLiteral("-5,00"));
  EXPECT_EQ(Data(1, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
  EXPECT_EQ(Data(1, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  EXPECT_EQ(Data(1, 1, Qt::ToolTipRole).toString(), QString::fromUtf8("Sollkonto ungültig"));
  EXPECT_EQ(Data(1, 1, Qt::AccessibleDescriptionRole).toString(),
            QString::fromUtf8("Sollkonto ungültig"));
  // The role's value can carry vertical flags as well; the mask keeps only the horizontal part for
  // the comparison.
  EXPECT_EQ(Data(1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  // System colours follow the view's palette.
  EXPECT_EQ(Data(0, 2, Qt::ForegroundRole).value<QBrush>().color(), palette.color(QPalette::Text));
  EXPECT_EQ(Data(0, 2, Qt::BackgroundRole).value<QBrush>().color(), palette.color(QPalette::Base));
  // Boxes: -1 shows none.
  EXPECT_EQ(Data(0, 0, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
  EXPECT_FALSE(Data(0, 1, Qt::CheckStateRole).isValid());
  EXPECT_FALSE(Data(0, 1, Qt::ToolTipRole).isValid());
  // Only editable cells are editable.
  EXPECT_TRUE(view->model()->flags(view->model()->index(1, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(view->model()->flags(view->model()->index(0, 2)) & Qt::ItemIsEditable);
  // Headers: titles, alignment, the header box.
  QAbstractItemModel* model = view->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Aktiv"));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>(),
            Qt::Unchecked);
  // Only column 0 was given a header box. For the others the model returns an invalid value,
  // because a Qt::Unchecked state would make an empty box appear.
  EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::CheckStateRole).isValid());
}

TEST_F(CellTableViewTest, ColumnWidthsComeFromTheTableAndSurviveARefill) {
  AddRows(3);
  Show();
  const std::vector<int> widths = {55, 70, 200};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(view->columnWidth(column), Entry(widths, column));
  }
  view->setColumnWidth(2, 250);  // the user's width stays, as in the list control
  // Emptying and refilling changes the row count from 3 to 5, the case in which a view could fall
  // back to the table's widths. Column 2 must keep the 250 set above instead of returning to 200.
  table.DeleteAllItems();
  AddRows(5);
  EXPECT_EQ(view->model()->rowCount(), 5);
  EXPECT_EQ(view->columnWidth(1), 70);
  EXPECT_EQ(view->columnWidth(2), 250);
  EXPECT_FALSE(view->isSortingEnabled());
  EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(view->showGrid());
}

TEST_F(CellTableViewTest, BulkChangeReachesTheViewAsOneUpdate) {
  AddRows(1000);
  // The spies are attached after the rows are in, so they count only what the box changes below
  // cause.
  QSignalSpy changed(view->model(), &QAbstractItemModel::dataChanged);
  QSignalSpy reset(view->model(), &QAbstractItemModel::modelReset);
  {
    RedrawLock lock(table);
    for (int row = 0; row < 1000; ++row) table.SetCheckbox(row, 0, 0);
    EXPECT_EQ(changed.count(), 0);
  }
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(reset.count(), 0);  // rows unchanged: no reset, the view keeps its place
  EXPECT_EQ(Data(999, 0, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(CellTableViewTest, EmptyTableShowsItsTextCentred) {
  Show();
  EXPECT_EQ(view->EmptyText(), QString::fromUtf8("Keine Einträge vorhanden."));
  // Finds the rectangle around all pixels that differ from the background colour. The bounds start
  // inside out, with left and top at the image size and right and bottom at -1, so an image with
  // nothing drawn gives an invalid rectangle, which the assertion below catches.
  auto inkRows = [this] {
    const QImage image = view->viewport()->grab().toImage();
    const QRgb base = view->palette().color(QPalette::Base).rgb();
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == base) continue;
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
  };
  const QRect ink = inkRows();
  ASSERT_TRUE(ink.isValid());
  const QPoint centre = view->viewport()->rect().center();
  EXPECT_NEAR(ink.center().x(), centre.x(), 3);
  EXPECT_NEAR(ink.center().y(), centre.y(), 3);
  // Wider than the first word alone, so more of the sentence than that was drawn.
  EXPECT_GT(ink.width(), view->fontMetrics().horizontalAdvance(QStringLiteral("Keine")));

  AddRows(1);
  QApplication::processEvents();
  const QRect rowInk = inkRows();
  EXPECT_LT(rowInk.bottom(), centre.y());  // one row at the top, no text in the middle
}

TEST_F(CellTableViewTest, ClickOnTheBoxTogglesBeforeTheOwnerHears) {
  AddRows(3);
  Show();
  std::vector<std::pair<int, int>> clicks;
  std::vector<int> statesSeen;
  // The box is read inside the handler, which is the only place where the order shows: had the
  // signal come before the toggle, the first click would record 1 instead of 0. Column 0 is read
  // whichever column was clicked.
  QObject::connect(view.get(), &CellTableView::CellClicked, [&](int row, int column) {
    clicks.emplace_back(row, column);
    statesSeen.push_back(table.GetCheckbox(row, 0));
  });

  ClickCheckIndicator(*view, 1, 0);
  EXPECT_EQ(table.GetCheckbox(1, 0), 0);
  EXPECT_EQ(table.GetHeaderCheckbox(0), 0);
  ClickCellMiddle(*view, 1, 1);  // elsewhere in the row: told, nothing toggled
  ClickCheckIndicator(*view, 1, 0);
  EXPECT_EQ(table.GetCheckbox(1, 0), 1);
  EXPECT_EQ(table.GetHeaderCheckbox(0), 1);  // every row ticked again

  const std::vector<std::pair<int, int>> expectedClicks = {{1, 0}, {1, 1}, {1, 0}};
  EXPECT_EQ(clicks, expectedClicks);
  // Row 1 starts ticked. The first click clears it (0), the click on the number leaves it (0), and
  // the last ticks it again (1).
  EXPECT_EQ(statesSeen, (std::vector<int>{0, 0, 1}));
}

TEST_F(CellTableViewTest, ClickInTheBoxColumnOutsideTheBoxTogglesNothing) {
  AddRows(1);
  Show();
  const QRect cell = view->visualRect(view->model()->index(0, 0));
  const QRect box = view->CheckIndicatorRect(0, 0);
  ASSERT_TRUE(cell.contains(box));
  // Two pixels inside the cell's right edge: still in the box column, but away from the box
  // itself, so only the indicator's own area may toggle.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.right() - 2, cell.center().y()));
  EXPECT_EQ(table.GetCheckbox(0, 0), 1);
}

TEST_F(CellTableViewTest, HeaderClicks) {
  AddRows(3);
  Show();
  std::vector<int> headerClicks;
  QObject::connect(view.get(), &CellTableView::HeaderClicked,
                   [&](int column) { headerClicks.push_back(column); });

  // The two directions differ: ticking the header box is checked here only for the header, while
  // clearing it must also clear all three rows.
  ClickHeader(*view, 0);  // ticks the header box; the rows stay ticked
  EXPECT_EQ(table.GetHeaderCheckbox(0), 1);
  ClickHeader(*view, 0);  // clears the header box and every row's box
  EXPECT_EQ(table.GetHeaderCheckbox(0), 0);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(table.GetCheckbox(row, 0), 0);
  EXPECT_EQ(Data(2, 0, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

  ClickHeader(*view, 1);  // no box: only told, never sorted
  EXPECT_EQ(Data(0, 1, Qt::DisplayRole).toString(), QStringLiteral("0,00"));
  EXPECT_EQ(headerClicks, (std::vector<int>{0, 0, 1}));
}

TEST_F(CellTableViewTest, InPlaceEditWritesBackOnlyIntoEditableCells) {
  AddRows(2);
  table.SetEditable(0, 2, true);
  Show();

  ClickCellMiddle(*view, 1, 2);  // not editable: no editor
  // The index has no widget when no editor is open there. The focus check after it also rules out
  // an editor opened on another cell.
  EXPECT_EQ(view->indexWidget(view->model()->index(1, 2)), nullptr);
  EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));

  ClickCellMiddle(*view, 0, 2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("Zeile 0"));
  // Selecting everything makes the typed text replace "Zeile 0" instead of being added to it.
  editor->selectAll();
  TypeText(editor, QString::fromUtf8("Gebühr März"));
  EXPECT_EQ(editor->text(), QString::fromUtf8("Gebühr März"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits a moment later
  EXPECT_EQ(table.GetItemText(0, 2), "Gebühr März");

  // Escape abandons an edit.
  ClickCellMiddle(*view, 0, 2);
  // Looked up anew, because the editor of the first edit was closed by Return and the old pointer
  // must not be used again.
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  TypeText(editor, QStringLiteral("xyz"));
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  // The text is still the one committed by the first edit, so the typed "xyz" never reached the
  // table.
  EXPECT_EQ(table.GetItemText(0, 2), "Gebühr März");
}

}  // namespace
