#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <vector>

#include "GuiFixture.h"
#include "app/qt/CCheckEdit.h"
#include "app/qt/CImportApp.h"
#include "kit/qt/CellTableModel.h"
#include "support/Entry.h"
#include "support/StatementGenerator.h"

namespace {

using namespace control;

// Expected table colours. kGrey is the text of a row that takes no part in the import, and kOddRow
// is the background of rows with an odd index counted from zero; even rows take the view's own
// palette colour instead.
const QColor kGreen(51, 153, 51), kRed(255, 0, 0), kWhite(255, 255, 255), kGrey(128, 128, 128),
    kOddRow(245, 245, 245);

// Expected texts are UTF-8 literals with umlauts, so they are converted explicitly before being
// compared with a QString.
QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

// Adds shorthands for reading the table through the view's model. The tests therefore see the
// values the view gets for painting, which can differ from the table's contents, for example in
// the colours.
class ImportWindowTest : public WindowFixture {
 protected:
  QVariant Data(int row, int column, int role) {
    return View().model()->data(View().model()->index(row, column), role);
  }
  // A role without a value does not fail here: the empty variant turns into a default brush, whose
  // colour is black. An unexpected black in a failure can therefore mean that the model gave no
  // colour.
  QColor Foreground(int row, int column) {
    return Data(row, column, Qt::ForegroundRole).value<QBrush>().color();
  }
  QColor Background(int row, int column) {
    return Data(row, column, Qt::BackgroundRole).value<QBrush>().color();
  }
  QString Text(int row, int column) { return Data(row, column, Qt::DisplayRole).toString(); }
  // The reference belongs to the current window. Tests that replace the window have to call this
  // again instead of keeping the old reference.
  QComboBox& RangeBox() { return *qobject_cast<QComboBox*>(window->Control(kRangeBox)); }
};

// Checks each control against one table row. Positions are dialog units and are converted with the
// window's own DialogUnits, so the expected pixels follow from the same units the window reports.
TEST_F(ImportWindowTest, ControlsKindsTextsAndPlaces) {
  struct Expected {
    int id;
    const char* kind;
    const char* text;
    int x, y, width, height;
  };
  // The dialog template; the drop-down list's template height is its dropped-down height.
  const std::vector<Expected> controls = {
      {kPaypalAccount, "CCheckEdit", "", 12, 18, 36, 14},
      {kTransitAccount, "CCheckEdit", "", 127, 18, 36, 14},
      {kFeeAccount, "CCheckEdit", "", 252, 18, 36, 14},
      {kRenewAccounts, "QPushButton",
       "Saldenanzeige aktualiseren und Standardkonten in Importtabelle erneuern", 12, 73, 389, 14},
      {kEditSettings, "QPushButton", "Einstellungen", 497, 11, 112, 14},
      {kResetSettings, "QPushButton", "Einstellungen zurücksetzen", 497, 28, 112, 14},
      {kEditRules, "QPushButton", "Ergänzungsregeln", 497, 56, 112, 14},
      {kRulesHint, "QPushButton", "Hinweis zu Ergänzungsregeln", 497, 73, 112, 14},
      {kStatementPath, "QLineEdit", "", 7, 104, 400, 14},
      {kChooseFile, "QPushButton", "...", 410, 104, 13, 14},
      {kRangeBox, "QComboBox", "", 7, 123, 77, 14},
      {kBalanceBefore, "QLineEdit", "", 410, 123, 52, 14},
      {kImportTable, "CellTableView", "", 8, 152, 601, 238},
      {kRenewCases, "QPushButton", "Ok? und Fallerkennung in Importtabelle erneuern", 7, 394, 171,
       14},
      {kRenewRuleAccounts, "QPushButton", "Ergänzungsregeln in Importtabelle erneuern", 183, 394,
       149, 14},
      {kBalanceAfter, "QLineEdit", "", 410, 394, 49, 14},
      {kCreateDebtors, "QPushButton",
       "Debitorenkonten aus Verkäufen im Buchhaltungsprogramm erstellen...", 7, 412, 602, 14},
      {kPostBookings, "QPushButton",
       "Generierte Buchungen prüfen und dann in den Stapel des Buchhaltungsprogramms einstellen", 7,
       429, 602, 14},
  };
  const DialogUnits& units = window->Units();
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.id);
    QWidget* widget = window->Control(expected.id);
    ASSERT_NE(widget, nullptr);
    // Compares the exact class name from the meta object. A control of a derived class with its
    // own meta object would fail here, even though a qobject_cast would accept it.
    EXPECT_STREQ(widget->metaObject()->className(), expected.kind);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), Utf8(expected.text));
      // Qt makes buttons in a dialog auto-default unless told otherwise, and Enter in a text field
      // would then press one of them. EnterPressesTheFocusedButtonOnly depends on this being off.
      EXPECT_FALSE(button->autoDefault());
      EXPECT_FALSE(button->isDefault());
    }
    // Geometry is relative to the parent widget. Moving a control into the group box, for
    // instance, would shift its numbers although it stays at the same place on the screen.
    EXPECT_EQ(widget->geometry(),
              units.ToPixels(expected.x, expected.y, expected.width, expected.height));
  }

  // The read-only fields show results, while the three account fields take input. Amounts and
  // account numbers are right-aligned; the path is not.
  struct Field {
    int id;
    bool readOnly, right;
  };
  for (Field field : std::vector<Field>{{kPaypalAccount, false, true},
                                        {kTransitAccount, false, true},
                                        {kFeeAccount, false, true},
                                        {kStatementPath, true, false},
                                        {kBalanceBefore, true, true},
                                        {kBalanceAfter, true, true}}) {
    SCOPED_TRACE(field.id);
    auto* edit = qobject_cast<QLineEdit*>(window->Control(field.id));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->isReadOnly(), field.readOnly);
    // The alignment also carries a vertical part, so the horizontal flag is masked out instead of
    // comparing the whole value.
    EXPECT_EQ(bool(edit->alignment() & Qt::AlignRight), field.right);
  }
  for (int id : {kPaypalAccount, kTransitAccount, kFeeAccount}) {
    EXPECT_EQ(static_cast<CCheckEdit*>(window->Control(id))->allowed, Utf8("0123456789"));
  }
  EXPECT_EQ(window->width(), units.X(616));
  EXPECT_EQ(window->height(), units.Y(450));
}

TEST_F(ImportWindowTest, LabelsFrameAndBuddies) {
  struct Expected {
    const char* text;
    int x, y, width, height;
    int buddy;  // 0: none
  };
  // The order of this table counts, because the labels are compared by index with the list the
  // window returns. A label added to the window needs its row at the same place here.
  const std::vector<Expected> labels = {
      {"Paypal-Kontonummer", 54, 19, 69, 8, kPaypalAccount},
      {"Geldtransitkontonummer", 169, 19, 79, 8, kTransitAccount},
      {"Paypal-Gebühren (Kontonummer)", 294, 20, 108, 8, kFeeAccount},
      {"Die Paypal-Kontonummer wird bei allen Buchungsfällen verwendet.", 12, 39, 356, 10, 0},
      {"Die Geldtransitkontonummer wird bei allen Umbuchungen verwendet.", 12, 48, 356, 10, 0},
      {"Die Paypal-Geb. (Kontonr.) wird bei allen Verkäufen im Haben mit negativen Betrag "
       "verwendet.",
       12, 58, 356, 10, 0},
      {"*CSV heißt:\nFeldnamen in 1. Zeile\nTrennzeichen = Komma\nTextschutz = \"", 410, 14, 80, 79,
       0},
      {"Paypal Importdatei (CSV*)", 428, 106, 86, 8, kStatementPath},
      {"Zu verwendender Belegkreis", 89, 125, 92, 8, kRangeBox},
      {"Saldo Paypal-Konto vor Kontoauszugsimport", 466, 125, 142, 8, kBalanceBefore},
      // Beyond the template: the label of PayPal's own balance, shown with it.
      {"laut Paypal", 303, 125, 48, 8, kPaypalBalanceBefore},
      {"Tabelle der Importdatei:", 8, 141, 78, 8, kImportTable},
      {"Saldo Paypal-Konto nach Kontoauszugsimport", 462, 396, 147, 8, kBalanceAfter},
  };
  const std::vector<QLabel*>& shown = window->Labels();
  // Has to stop the test on a mismatch, since the loop below uses the same index for both lists.
  ASSERT_EQ(shown.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i].text);
    EXPECT_EQ(shown[i]->text(), Utf8(labels[i].text));
    EXPECT_EQ(shown[i]->geometry(), window->Units().ToPixels(labels[i].x, labels[i].y,
                                                             labels[i].width, labels[i].height));
    // A buddy of 0 expects a null pointer, so the two explanatory lines on account use, the one on
    // fees and the CSV note must not be tied to a field.
    EXPECT_EQ(shown[i]->buddy(), labels[i].buddy ? window->Control(labels[i].buddy) : nullptr);
  }
  const QList<QGroupBox*> frames = window->findChildren<QGroupBox*>();
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0]->title(), Utf8("Standardkonten"));
  // The frame spans 7 to 407 across and 7 to 94 down in dialog units. The account fields and the
  // renew button lie inside it; that button ends at 12 + 389 = 401 and 73 + 14 = 87.
  EXPECT_EQ(frames[0]->geometry(), window->Units().ToPixels(7, 7, 400, 87));
}

// With the font this machine gives the window, every text fits where the template puts it.
TEST_F(ImportWindowTest, NoTextIsClipped) {
  // One set of metrics serves labels and buttons alike, which holds as long as they use the
  // window's font.
  const QFontMetrics metrics = window->fontMetrics();
  for (QLabel* label : window->Labels()) {
    SCOPED_TRACE(label->text().toStdString());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), label->width());
    // Line spacing is the font height plus the leading, but no leading is needed below the last
    // line. Adding one leading on the right side takes that surplus out again, so a single line
    // needs just the font height.
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label->height() + metrics.leading());
  }
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->text().toStdString());
    // The frame is counted twice, for the left and the right edge, while the style's button margin
    // is added once.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                       2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_LE(metrics.horizontalAdvance(button->text()) + margin, button->width());
    EXPECT_LE(metrics.height(), button->height());
  }
}

// The column widths are given for the template's font; with this machine's font the titles and
// the typical cells still fit.
TEST_F(ImportWindowTest, TableColumnsHoldTheirTitlesAndCells) {
  // The window is opened and filled first, because the second half measures the cells of the
  // loaded rows.
  Open();
  LoadStatement();
  QHeaderView* header = View().horizontalHeader();
  const QFontMetrics headerMetrics = header->fontMetrics();
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int column = 0; column < col::kCount; ++column) {
    const QString title = View().model()->headerData(column, Qt::Horizontal).toString();
    // The header of the kActive column carries a check box beside its title, so 20 pixels are
    // reserved for it.
    const int box = column == col::kActive ? 20 : 0;
    EXPECT_LE(headerMetrics.horizontalAdvance(title) + margin + box, header->sectionSize(column))
        << title.toStdString();
  }
  const QFontMetrics metrics = View().fontMetrics();
  for (int row = 0; row < View().model()->rowCount(); ++row) {
    // The booking text is not among these columns: it may be wider than its cell. The 6 pixels
    // added to each width leave room around the text.
    for (int column : {col::kOk, col::kCase, col::kDebit, col::kDate, col::kGross, col::kFee}) {
      EXPECT_LE(metrics.horizontalAdvance(Text(row, column)) + 6, View().columnWidth(column))
          << row << "," << column;
    }
  }
}

TEST_F(ImportWindowTest, TitleIconAndFrame) {
  Open();
  EXPECT_EQ(window->windowTitle(), Utf8("Brisolux V 1.0.01, © 2026 Brisolux-Team"));
  EXPECT_FALSE(window->windowIcon().isNull());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
  // Focus can be asked for only once the window is shown and active, so this relies on Open. The
  // tab order test starts from the same field.
  EXPECT_EQ(QApplication::focusWidget(), window->Control(kPaypalAccount));
}

// Walks once around the window. Starting at the first account field, 18 presses pass the other 17
// controls and return to the start, which shows that the chain is closed and holds no further
// stop.
TEST_F(ImportWindowTest, TabGoesThroughTheControlsInTemplateOrder) {
  Open();
  // With rows in the table, Tab has to leave it in one step. A Qt table view would by default move
  // from cell to cell instead, and the walk would get stuck there.
  LoadStatement();
  const std::vector<int> order = {
      kTransitAccount, kFeeAccount,   kRenewAccounts, kEditSettings,      kResetSettings,
      kEditRules,      kRulesHint,    kStatementPath, kChooseFile,        kRangeBox,
      kBalanceBefore,  kImportTable,  kRenewCases,    kRenewRuleAccounts, kBalanceAfter,
      kCreateDebtors,  kPostBookings, kPaypalAccount};
  window->Control(kPaypalAccount)->setFocus();
  for (int expected : order) {
    // The key goes to whatever widget has the focus now, not to the expected one, so after one
    // wrong stop the later expectations are likely to fail as well. The first failure is the one
    // to look at.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->Control(expected)) << expected;
  }
}

TEST_F(ImportWindowTest, StartShowsTheExitValuesAndTheSortedRanges) {
  // Covers sorting without regard to case and names that differ only in case: "ka" is given before
  // "Ka" but is listed after it. The blank first entry in the result is not one of the host's
  // ranges.
  host.ranges = {{"RE", 170}, {"ka", 1}, {"BA", 1}, {"Ka", 2}};
  host.accounts[1200].balanceCents = -123456;  // the balance of the saved account is shown
  Settings().SaveSettings({"1200", "1360", "4980", "KA", ""});
  // Host data and settings are changed above, so a new window is built to start from them rather
  // than from what the fixture had prepared.
  window = std::make_unique<ImportWindow>(screen, DataFolder());
  Open();
  EXPECT_EQ(FieldText(kPaypalAccount), Utf8("1200"));
  EXPECT_EQ(FieldText(kFeeAccount), Utf8("4980"));
  // The host counts in cents; -123456 becomes -1.234,56 with a dot for thousands and a decimal
  // comma.
  EXPECT_EQ(FieldText(kBalanceBefore), Utf8("-1.234,56"));
  QStringList entries;
  for (int i = 0; i < RangeBox().count(); ++i) entries << RangeBox().itemText(i);
  EXPECT_EQ(entries, (QStringList{" ", "BA", "Ka", "ka", "RE"}));
  EXPECT_EQ(RangeBox().currentText(), Utf8("Ka"));  // the first equal one ignoring case
  EXPECT_EQ(window->RangeText(), "Ka");
}

// No selection is index -1 and reads as an empty text. It differs from choosing the blank entry at
// index 0, which reads as " "; NextStartShowsWhatClosingSaved keeps the two apart.
TEST_F(ImportWindowTest, RangeBoxStartsWithoutSelection) {
  Open();
  EXPECT_EQ(RangeBox().currentIndex(), -1);
  EXPECT_EQ(window->RangeText(), "");
  EXPECT_EQ(window->RangeCount(), 4);
}

TEST_F(ImportWindowTest, TableColoursAndMarksAfterLoadingAStatement) {
  Open();
  LoadStatement();
  // The loops below index six rows, so a different count has to end the test here.
  ASSERT_EQ(View().model()->rowCount(), 6);
  EXPECT_EQ(FieldText(kStatementPath), QString::fromStdString(TestData("gui-statement.csv")));

  // What one row should show. The mark column has its own two colours, while `active` decides the
  // text colour of the remaining columns and whether the booking text can be edited.
  struct Row {
    const char* mark;
    QColor markText, markBackground;
    const char* kind;
    bool active;
  };
  // Active text and even rows are compared with the view's palette, so the test also holds on a
  // desktop with other standard colours.
  const QColor text = View().palette().color(QPalette::Text);
  const QColor base = View().palette().color(QPalette::Base);
  // Row 3 is the ignored case: no mark, grey text, no editing. Row 5 could not be resolved and
  // shows a red "?", yet it still counts as active and stays editable.
  const std::vector<Row> rows = {
      {">", kWhite, kGreen, "Umbuchung (ein)", true}, {">01", kWhite, kGreen, "Kauf", true},
      {">02", kWhite, kGreen, "Verkauf", true},       {"", kGrey, kOddRow, "ignorieren", false},
      {">", kWhite, kGreen, "Umbuchung (aus)", true}, {"?", kWhite, kRed, "Kauf", true},
  };
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Text(row, col::kOk), Utf8(Entry(rows, row).mark));
    EXPECT_EQ(Foreground(row, col::kOk), Entry(rows, row).markText);
    EXPECT_EQ(Background(row, col::kOk), Entry(rows, row).markBackground);
    EXPECT_EQ(Text(row, col::kCase), Utf8(Entry(rows, row).kind));
    // Each box is ticked after loading, the one of the ignored row too. Its grey text therefore
    // comes from the case and not from the box.
    EXPECT_EQ(Data(row, col::kActive, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // Starts at kActive because the mark in kOk has its own colours, checked above. From there on
    // the background depends on the row index alone, even for the failing row.
    for (int column = col::kActive; column < col::kCount; ++column) {
      EXPECT_EQ(Foreground(row, column), Entry(rows, row).active ? text : kGrey) << column;
      EXPECT_EQ(Background(row, column), row % 2 ? kOddRow : base) << column;
    }
    EXPECT_EQ(
        bool(View().model()->flags(View().model()->index(row, col::kText)) & Qt::ItemIsEditable),
        Entry(rows, row).active);
  }
  // The blank at the end belongs to the expected text; the model must not trim it.
  EXPECT_EQ(Text(2, col::kText), Utf8("Website-Zahlung Jörg Müller 7K3 "));
  EXPECT_EQ(Data(0, col::kText, Qt::ToolTipRole).toString(), Utf8("Text editierbar"));
  EXPECT_FALSE(Data(5, col::kOk, Qt::ToolTipRole).toString().isEmpty());  // says why "?"
  // 10,00 + 50,00 - 35,67 + 100,00 - 2,25 - 120,00; the failing row adds nothing.
  EXPECT_EQ(FieldText(kBalanceAfter), Utf8("2,08"));
}

TEST_F(ImportWindowTest, ClickOnAnActiveBoxGreysTheRowAndUpdatesTheBalance) {
  Open();
  LoadStatement();
  // Row 0 brings in 50,00, so clearing its box lowers the balance from 2,08 to -47,92. Ticking it
  // again below must restore both the mark and the balance, which shows that clearing loses
  // nothing.
  ClickCheckIndicator(View(), 0, col::kActive);
  EXPECT_EQ(Table().GetCheckbox(0, col::kActive), 0);
  EXPECT_EQ(Text(0, col::kOk), QString());
  for (int column = col::kActive; column < col::kCount; ++column) {
    EXPECT_EQ(Foreground(0, column), kGrey) << column;
  }
  // Clearing the box also locks the booking text, just as for the ignored row.
  EXPECT_FALSE(View().model()->flags(View().model()->index(0, col::kText)) & Qt::ItemIsEditable);
  EXPECT_EQ(FieldText(kBalanceAfter), Utf8("-47,92"));

  ClickCheckIndicator(View(), 0, col::kActive);
  EXPECT_EQ(Text(0, col::kOk), Utf8(">"));
  EXPECT_EQ(FieldText(kBalanceAfter), Utf8("2,08"));
}

// A long statement shows its first screen; the other rows, the balance after the import and the
// load's message follow once the table has painted, with no command in between.
TEST_F(ImportWindowTest, TheRowsBelowTheFirstScreenFollowThePaint) {
  Open();
  StatementOptions options;
  // Far more rows than fit on one screen, so that the load has to stop after the visible part.
  options.rows = 3000;
  options.quotesInNames = false;
  const std::filesystem::path path = DataFolder() / "long.csv";
  ASSERT_TRUE(WriteStatement(path, options));
  // The answer is queued before the click, because the click's handler asks for the file while it
  // runs.
  screen.fileChoices.push_back(path.string());
  QTest::mouseClick(window->Control(kChooseFile), Qt::LeftButton);
  // Without this check a load that finished at once would make the rest of the test pass without
  // showing anything about the delayed part.
  ASSERT_TRUE(window->Logic().LoadUnfinished());
  EXPECT_LT(View().model()->rowCount(), 3000);
  EXPECT_EQ(FieldText(kBalanceAfter), QString());

  // Waits by running the event loop, which lets the table paint and the remaining rows follow. The
  // ten seconds are an upper limit; the wait ends as soon as the load is done.
  QTRY_VERIFY_WITH_TIMEOUT(!window->Logic().LoadUnfinished(), 10000);
  EXPECT_EQ(View().model()->rowCount(), 3000);
  EXPECT_NE(FieldText(kBalanceAfter), QString());
  EXPECT_EQ(screen.messages.size(), 1u);  // the rows that move PayPal's balance otherwise
}

// The header box and the row boxes are separate states: after loading, the rows are ticked while
// the header box is not. The first click therefore only brings the header in line, and the second
// one passes its cleared state on to the rows.
TEST_F(ImportWindowTest, ActiveHeaderClickedTwice) {
  Open();
  LoadStatement();
  ClickHeader(View(), col::kActive);  // ticks the header box, rows stay ticked
  EXPECT_EQ(Table().GetHeaderCheckbox(col::kActive), 1);
  EXPECT_EQ(Text(0, col::kOk), Utf8(">"));
  ClickHeader(View(), col::kActive);  // clears every row: all grey, no marks
  EXPECT_EQ(Table().GetHeaderCheckbox(col::kActive), 0);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(Table().GetCheckbox(row, col::kActive), 0);
    EXPECT_EQ(Text(row, col::kOk), QString());
    EXPECT_EQ(Foreground(row, col::kCase), kGrey);
  }
  // With no row counted, the balance after the import equals the one before it, 10,00.
  EXPECT_EQ(FieldText(kBalanceAfter), Utf8("10,00"));
  // Another header: nothing changes, nothing is sorted.
  ClickHeader(View(), col::kDate);
  EXPECT_EQ(Text(0, col::kDate), Utf8("01.01.2012"));
  EXPECT_EQ(Text(5, col::kDate), Utf8("06.01.2012"));
}

TEST_F(ImportWindowTest, InPlaceEditOfABookingTextReachesTheTable) {
  Open();
  LoadStatement();
  ClickCellMiddle(View(), 1, col::kText);
  // Clicking the cell opens the editor and gives it the focus, which is how the test gets hold of
  // it. The cast fails if the cell did not go into editing.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // The old booking text is selected first so that typing replaces it instead of adding to it.
  editor->selectAll();
  TypeText(editor, Utf8("Kabel für Büro"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits a moment later
  EXPECT_EQ(Table().GetItemText(1, col::kText), "Kabel für Büro");
  EXPECT_TRUE(window->isVisible());  // the Enter ended the edit, not the window
}

// A plain Qt dialog closes on Escape, and Enter can press a default button. This window must do
// neither, whichever of its parts receives the key.
TEST_F(ImportWindowTest, EscapeAndEnterLeaveTheWindowOpenAndSaveNothing) {
  Open();
  QWidget* field = window->Control(kPaypalAccount);
  field->setFocus();
  TypeText(field, QStringLiteral("99"));
  // Covers an editable field, a read-only one and the window itself, since a key that a field does
  // not use is passed on to its parent.
  for (QWidget* target :
       {field, window->Control(kStatementPath), static_cast<QWidget*>(window.get())}) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(target, key);
      EXPECT_TRUE(window->isVisible()) << key;
    }
  }
  // Accepting the dialog would set the result to 1. Rejecting would leave 0, so it is the
  // visibility check above that notices an Escape that closes the window.
  EXPECT_EQ(window->result(), 0);
  // The file still holds the account from before the typing: editing a field writes nothing until
  // the window is closed.
  EXPECT_EQ(Settings().LoadSavedSettings().paypalAccount, "1210");
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(ImportWindowTest, EnterPressesTheFocusedButtonOnly) {
  Open();
  QWidget* hint = window->Control(kRulesHint);
  hint->setFocus();
  QTest::keyClick(hint, Qt::Key_Return);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_TRUE(window->isVisible());
  window->Control(kPaypalAccount)->setFocus();
  QTest::keyClick(window->Control(kPaypalAccount), Qt::Key_Return);
  // The count is still 1, so Enter in the field did not press the hint button again, although that
  // was the last button used.
  EXPECT_EQ(screen.messages.size(), 1u);
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->text().toStdString();  // none takes Enter over
  }
}

TEST_F(ImportWindowTest, ClosingWritesTheExitSection) {
  Open();
  LoadStatement();
  window->SetAccountFieldText(AccountField::Paypal, "1200");
  window->SetAccountFieldText(AccountField::Transit, "");
  // findText gives -1 for a missing entry, which would clear the selection; the check of the saved
  // range below would then fail.
  RangeBox().setCurrentIndex(RangeBox().findText(QStringLiteral("KA")));
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  const ExitValues saved = Settings().LoadSavedSettings();
  EXPECT_EQ(saved.paypalAccount, "1200");
  // A field the user has emptied is saved empty and not replaced by its earlier number. The fee
  // account was not touched and keeps the number it started with.
  EXPECT_EQ(saved.transitAccount, "");
  EXPECT_EQ(saved.feeAccount, "4970");
  EXPECT_EQ(saved.lastRange, "KA");
  EXPECT_EQ(saved.lastImportFile, TestData("gui-statement.csv").string());
}

// The settings file drops surrounding blanks from what it reads; what was shown at closing must
// still be what the next start shows.
TEST_F(ImportWindowTest, NextStartShowsWhatClosingSaved) {
  struct Case {
    int rangeIndex;  // -1: nothing selected
    const char* expectedRange;
    const char* path;
  };
  // The first round uses the blank range and a file name with blanks at both ends; the second has
  // no range selected and a plain name. Reading both back alike would lose the difference.
  for (const Case& c :
       {Case{0, " ", " leading and trailing blank.csv "}, Case{-1, "", "auszug.csv"}}) {
    const std::filesystem::path statement = DataFolder() / c.path;
    // The file has to exist, because a saved path whose file is missing is dropped when the
    // settings are read.
    WriteBytes(statement, "Datum\n");
    window = std::make_unique<ImportWindow>(screen, DataFolder());
    Open();
    // The selection is made after Open, when the list has its entries.
    RangeBox().setCurrentIndex(c.rangeIndex);
    window->SetStatementPathText(statement.string());
    // Set by the program rather than typed, so the leading blank gets past the digits-only rule
    // for typing and tests whether the settings file keeps it.
    window->SetAccountFieldText(AccountField::Fee, " 4980");
    ASSERT_TRUE(window->close());

    // The new window replaces the old one, so the values can have travelled only through the
    // settings file.
    window = std::make_unique<ImportWindow>(screen, DataFolder());
    Open();
    EXPECT_EQ(window->RangeText(), c.expectedRange);
    EXPECT_EQ(RangeBox().currentIndex(), c.rangeIndex);
    EXPECT_EQ(window->StatementPathText(), statement.string());
    EXPECT_EQ(FieldText(kFeeAccount), Utf8(" 4980"));
    // Closing saves again, which does no harm to the next round: it sets range, path and fee
    // account itself before it closes.
    window->close();
  }
}

TEST_F(ImportWindowTest, TypingIntoAnAccountFieldKeepsOnlyDigits) {
  Open();
  QWidget* field = window->Control(kTransitAccount);
  QTest::mouseClick(field, Qt::LeftButton);
  // The "a" is refused with one beep while the digits around it are kept, so typing goes on after
  // a refused character.
  TypeText(field, QStringLiteral("1a2"));
  EXPECT_EQ(FieldText(kTransitAccount), Utf8("12"));  // the click selected 1360: typed over
  EXPECT_EQ(screen.beeps, 1);
}

TEST_F(ImportWindowTest, ButtonsReachTheirHandlers) {
  Open();
  QTest::mouseClick(window->Control(kRulesHint), Qt::LeftButton);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Exclamation);
  screen.fileChoices.push_back(std::nullopt);  // cancelled: nothing changes
  QTest::mouseClick(window->Control(kChooseFile), Qt::LeftButton);
  ASSERT_EQ(screen.fileRequests.size(), 1u);
  EXPECT_EQ(screen.fileRequests[0].title, "CSV-Datei öffnen");
  EXPECT_EQ(FieldText(kStatementPath), QString());
  QTest::mouseClick(window->Control(kEditRules), Qt::LeftButton);
  ASSERT_EQ(screen.openedPaths.size(), 1u);
  EXPECT_EQ(screen.openedPaths[0], (DataFolder() / "rules.ini").string());
}

// A host that is not installed is reported, but the window still comes up. The table keeps its ten
// columns without rows, and the range box lacks even the blank entry.
TEST_F(ImportWindowTest, UnattachedWindowShowsTheEmptyTable) {
  locator.installed = false;
  window->Initialise(locator);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(screen.Texts(), std::vector<std::string>{"QUORVA.EXE nicht gefunden."});
  EXPECT_EQ(View().model()->rowCount(), 0);
  EXPECT_EQ(View().model()->columnCount(), 10);
  EXPECT_EQ(RangeBox().count(), 0);
  EXPECT_EQ(FieldText(kBalanceBefore), QString());
}

// Installed but not running is the case that ends the program: the callback that would run the
// window is not called. A host that is not installed merely gives a message, and the start still
// returns 0.
TEST_F(ImportWindowTest, HostInstalledButNotRunningEndsWithExitCodeOne) {
  locator.running = false;
  bool ran = false;
  const int code =
      RunMainWindow(screen, locator, DataFolder(), [&ran](ImportWindow&) { ran = true; });
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(ran);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text,
            "Dieses Programm ist ein Zusatzmodul des Buchhaltungsprogramms 'quorva.exe' und "
            "nicht selbständig lauffähig.");
}

TEST_F(ImportWindowTest, RunMainWindowRunsAndSavesThroughTheCloseBox) {
  // The callback takes the place of the user's session. RunMainWindow hands it the prepared
  // window, and closing that window is what writes the settings.
  const int code = RunMainWindow(screen, locator, DataFolder(), [](ImportWindow& shown) {
    shown.SetAccountFieldText(AccountField::Fee, "4980");
    shown.show();
    shown.close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Settings().LoadSavedSettings().feeAccount, "4980");
}

// A statement named at start opens in place of the last one, as "..." would open it: the last
// statement (a folder by now, which would say so if read) stays unread, and the named one is
// remembered at the close, even one that is not there.
TEST_F(ImportWindowTest, RunMainWindowOpensTheStatementNamedAtStart) {
  const std::string statement = TestData("gui-statement.csv").string();
  const std::string last = (DataFolder() / "last.csv").string();
  const std::string missing = (DataFolder() / "missing.csv").string();
  // A folder under the name of the last statement makes any attempt to read it visible as a
  // message. The first three cases expect no such message for it; the last one shows that it would
  // come.
  std::filesystem::create_directory(last);
  const std::string notFound = "QUORVA.EXE nicht gefunden.";
  const std::string cannotOpen = "Datei konnte nicht geöffnet werden.";
  struct Case {
    const char* name;
    bool installed;
    std::string startStatement;
    std::vector<std::string> messages;
    int rows;  // an empty statement shows one blank row
    std::string remembered;
  };
  // A missing named file is still remembered and shown, with one blank row. Without the host, the
  // named statement loads its six rows all the same.
  const std::vector<Case> cases = {
      {"named statement", true, statement, {}, 6, statement},
      {"host not installed", false, statement, {notFound}, 6, statement},
      {"named file missing", true, missing, {cannotOpen}, 1, missing},
      {"none named: the last one", true, "", {cannotOpen}, 1, last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExitValues saved;
    saved.lastImportFile = last;
    ASSERT_FALSE(Settings().SaveSettings(saved));
    // The screen and the locator are shared by all cases, so messages of the previous round have
    // to go and `installed` is set anew.
    screen.messages.clear();
    locator.installed = c.installed;
    // No table has -1 rows, so this value shows up in the check below if the callback did not run.
    int rows = -1;
    QString shownPath;
    const int code = RunMainWindow(
        screen, locator, DataFolder(),
        [&](ImportWindow& shown) {
          // Rows and path are copied out while the window is still there; the checks follow after
          // RunMainWindow has returned.
          rows = shown.TableView().model()->rowCount();
          shownPath = qobject_cast<QLineEdit*>(shown.Control(kStatementPath))->text();
          shown.show();
          shown.close();
        },
        c.startStatement);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(screen.Texts(), c.messages);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(shownPath.toStdString(), c.remembered);
    // As written: reading it back drops a path that is not there.
    const std::string written = ReadBytes(DataFolder() / "settings.ini");
    // The line break at the end of the search text makes sure the whole path matches, not just the
    // beginning of a longer one.
    EXPECT_NE(written.find("Letzte Importdatei=" + c.remembered + "\n"), std::string::npos)
        << written;
  }
}

// The program's own arguments, after Qt has taken its own.
TEST(StartArgumentsTest, ReadsTheScreenshotAndOneStatement) {
  // A relative statement path is resolved against the current folder, so the expected paths are
  // built from it: "x.csv" becomes the folder plus "/x.csv".
  const QString here = QDir::currentPath();
  struct Case {
    QStringList arguments;
    QString screenshot, statement;
    bool error;
    // Defaults to empty so that rows without a settings folder can leave it out.
    QString settings = {};
  };
  // Statement and settings paths come back absolute, while the screenshot path stays as given.
  // After "--" even a word that looks like an option is a statement. Errors are an option without
  // its value, a second statement, an unknown option, a lone dash and an empty argument.
  const std::vector<Case> cases = {
      {{}, "", "", false},
      {{"x.csv"}, "", here + "/x.csv", false},
      {{"/tmp/a b/ä.csv"}, "", "/tmp/a b/ä.csv", false},
      {{"--screenshot", "p.png", "x.csv"}, "p.png", here + "/x.csv", false},
      {{"x.csv", "--screenshot", "p.png"}, "p.png", here + "/x.csv", false},
      {{"--", "-x.csv"}, "", here + "/-x.csv", false},
      {{"--", "--screenshot"}, "", here + "/--screenshot", false},
      {{"--screenshot"}, "", "", true},
      {{"a.csv", "b.csv"}, "", "", true},
      {{"--verbose"}, "", "", true},
      {{"-"}, "", "", true},
      {{""}, "", "", true},
      // Qt's own options, read before Qt takes them out, with one dash or two.
      {{"-platform", "offscreen", "x.csv"}, "", here + "/x.csv", false},
      {{"--style=fusion", "-reverse", "x.csv"}, "", here + "/x.csv", false},
      {{"x.csv", "-display", ":1"}, "", here + "/x.csv", false},
      {{"--", "-platform"}, "", here + "/-platform", false},
      {{"--settings", "job", "x.csv"}, "", here + "/x.csv", false, here + "/job"},
      {{"--settings", "/srv/job"}, "", "", false, "/srv/job"},
      {{"--settings"}, "", "", true},
      {{"--settings", ""}, "", "", true},
  };
  for (const Case& c : cases) {
    // The program name comes first, as in a real argument list, and must not be taken for a
    // statement.
    const QStringList arguments = QStringList{QStringLiteral("brisolux")} + c.arguments;
    SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
    const StartArguments parsed = ParseStartArguments(arguments);
    EXPECT_EQ(!parsed.error.isEmpty(), c.error) << parsed.error.toStdString();
    // After an error only the message matters; the other fields are left unchecked.
    if (c.error) continue;
    EXPECT_EQ(parsed.screenshotPath, c.screenshot);
    EXPECT_EQ(parsed.statementPath, c.statement);
    EXPECT_EQ(parsed.settingsFolder, c.settings);
  }
}

}  // namespace
