/*
 * Operates the debtor dialog with simulated clicks and keys and checks it from both sides: texts,
 * geometry, colours and check states as the widgets and the view's model report them, and the
 * effects behind them in the table, the dialog's result, the messages on screen and the debtors
 * the host received. The tests call Open() before they touch the window or its table. The last
 * test comes in by another route, through the main window's button over a loaded statement, and
 * handles the dialog inside a callback while it is modal.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <vector>

#include "DebtorDialogFixture.h"
#include "debtors/DebtorColumns.h"
#include "kit/qt/CellTableModel.h"

namespace {

QString Utf8Text(const char* text) {
  return QString::fromUtf8(text);
}

class DebtorWindowTest : public DebtorDialogFixture {
 protected:
  // Asks the view's model and not Table(), so the tests see the values the view paints.
  QVariant Data(int row, int column, int role) {
    return View().model()->data(View().model()->index(row, column), role);
  }
  QColor Foreground(int row, int column) {
    return Data(row, column, Qt::ForegroundRole).value<QBrush>().color();
  }
};

TEST_F(DebtorWindowTest, CaptionSizeControlsAndTexts) {
  Open();
  EXPECT_EQ(
      form->windowTitle(),
      Utf8Text("Debitorenkonten aus den Paypal®-Verkaufsdaten im Buchhaltungsprogramm erzeugen"));
  // The figures are in the dialog's own units and go through the form's Units(), so they hold for
  // whatever pixel size a unit has. They line up among themselves: the table ends at 7 + 601 =
  // 608, as Abbrechen does at 558 + 50, and the create button ends at 395 + 157 = 552, 6 units
  // before Abbrechen starts.
  const DialogUnits& units = form->Units();
  EXPECT_EQ(form->size(), QSize(units.X(615), units.Y(282)));
  EXPECT_TRUE(form->isModal());
  EXPECT_EQ(View().geometry(), units.ToPixels(7, 18, 601, 238));

  QPushButton* create = form->Button(DebtorDialog::kCreateButton);
  QPushButton* cancel = form->Button(DebtorDialog::kCancelButton);
  ASSERT_TRUE(create && cancel);
  EXPECT_EQ(create->text(), Utf8Text("Debitoren erzeugen und Dialog beenden"));
  EXPECT_EQ(create->geometry(), units.ToPixels(395, 261, 157, 14));
  EXPECT_EQ(cancel->text(), Utf8Text("Abbrechen"));
  EXPECT_EQ(cancel->geometry(), units.ToPixels(558, 261, 50, 14));
  // QDialog presses its default button on Enter, so a stray Enter cancels and creates nothing.
  EXPECT_TRUE(cancel->isDefault());

  const std::vector<QLabel*>& labels = form->Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->text(),
            Utf8Text("Tabelle aller Verkäufe (Felder können editiert werden. Die Spaltennamen "
                     "entsprechen den Feldern der Debitorenkonten im Buchhaltungsprogramm):"));
  EXPECT_EQ(labels[0]->geometry(), units.ToPixels(7, 7, 473, 8));
  EXPECT_EQ(labels[0]->buddy(), &View());
  EXPECT_EQ(labels[1]->text(), Utf8Text("*Das Feld 'Bezeichnung' ist ein Pflichtfeld. Die "
                                        "Kontonummern werden automatisch vergeben."));
  EXPECT_EQ(labels[1]->geometry(), units.ToPixels(7, 264, 298, 8));

  // Nothing is clipped with the font this machine gives the dialog.
  const QFontMetrics metrics = form->fontMetrics();
  for (QLabel* label : labels) EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
  for (QPushButton* button : {create, cancel}) {
    EXPECT_LE(metrics.horizontalAdvance(button->text()) + PushButtonTextMargin(*button),
              button->width());
  }
}

TEST_F(DebtorWindowTest, TableShowsTheProposalsWithBoxesAndNumberColumnsRight) {
  Open();
  ASSERT_EQ(View().model()->rowCount(), 3);
  ASSERT_EQ(View().model()->columnCount(), 24);
  EXPECT_EQ(View().model()->headerData(1, Qt::Horizontal).toString(), Utf8Text("Bezeichnung*"));
  EXPECT_EQ(Data(1, 1, Qt::DisplayRole).toString(), Utf8Text("Ähnlich & Söhne GmbH, Köln"));
  EXPECT_EQ(Data(1, debtor_col::kPostcode, Qt::DisplayRole).toString(), Utf8Text("01067"));
  EXPECT_EQ(Data(0, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(Data(0, debtor_col::kDirectDebit, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // An invalid value here keeps the view from drawing a box in a text column.
  EXPECT_FALSE(Data(0, 1, Qt::CheckStateRole).isValid());
  for (int column : {20, 21, 22}) {
    // Tested as a bit, since the alignment may also hold a vertical flag.
    EXPECT_TRUE(Data(0, column, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  }
  EXPECT_TRUE(Data(0, 23, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
  EXPECT_EQ(Data(1, 3, Qt::BackgroundRole).value<QBrush>().color(), QColor(245, 245, 245));
  // The header titles fit their columns.
  QHeaderView* header = View().horizontalHeader();
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int column = 0; column < 24; ++column) {
    const QString title = View().model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_LE(header->fontMetrics().horizontalAdvance(title) + margin, header->sectionSize(column))
        << title.toStdString();
  }
}

TEST_F(DebtorWindowTest, ClickOnAktivGreysTheRowOnScreen) {
  Open();
  ClickCheckIndicator(View(), 1, debtor_col::kActive);
  EXPECT_EQ(Table().GetCheckbox(1, debtor_col::kActive), 0);
  // Column 5 is not the one clicked, so this shows the grey reaching across the row, while row 0
  // keeps the palette's text colour.
  EXPECT_EQ(Foreground(1, 5), QColor(128, 128, 128));
  EXPECT_EQ(Foreground(0, 5), View().palette().color(QPalette::Text));
  ClickCheckIndicator(View(), 1, debtor_col::kActive);
  EXPECT_EQ(Foreground(1, 5), View().palette().color(QPalette::Text));
}

TEST_F(DebtorWindowTest, InPlaceEditThenEnterEndsTheEditOnly) {
  Open();
  ClickCellMiddle(View(), 0, debtor_col::kTermDays);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  TypeText(editor, QStringLiteral("30"));
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegates commit on Enter through a queued call, so the events have to run before
  // the table is read.
  QApplication::processEvents();
  EXPECT_EQ(Table().GetItemText(0, debtor_col::kTermDays), "30");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(logic->GetResult(), DebtorDialog::Result::Open);
}

TEST_F(DebtorWindowTest, EnterEscapeAndTheCloseBoxCancel) {
  enum class Way { EnterInTable, Escape, CloseBox, CancelButton };
  // Each way leaves the dialog hidden, so every pass opens it again. Enter cancels here because no
  // cell is being edited; during an edit it ends only that, as the test above shows.
  for (Way way : {Way::EnterInTable, Way::Escape, Way::CloseBox, Way::CancelButton}) {
    SCOPED_TRACE(static_cast<int>(way));
    Open();
    switch (way) {
      case Way::EnterInTable:
        View().setFocus();
        QTest::keyClick(&View(), Qt::Key_Return);
        break;
      case Way::Escape:
        QTest::keyClick(form.get(), Qt::Key_Escape);
        break;
      case Way::CloseBox:
        form->close();
        break;
      case Way::CancelButton:
        QTest::mouseClick(form->Button(DebtorDialog::kCancelButton), Qt::LeftButton);
        break;
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(logic->GetResult(), DebtorDialog::Result::Cancel);
    EXPECT_TRUE(host.calls.empty());
  }
}

TEST_F(DebtorWindowTest, CreateButtonCreatesAndCloses) {
  Open();
  QTest::mouseClick(form->Button(DebtorDialog::kCreateButton), Qt::LeftButton);
  EXPECT_EQ(host.debtors.size(), 3u);
  EXPECT_EQ(screen.Texts(), std::vector<std::string>{"Ihre Konten wurden erzeugt."});
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(DebtorWindowTest, FailedValidationLeavesTheDialogOpen) {
  Open();
  // Sets the value in the table directly, without an editor. One bad value holds back everything:
  // rows 0 and 1 are untouched, yet no debtor reaches the host.
  Table().EndEdit(2, debtor_col::kDiscount, "2,505");
  QTest::mouseClick(form->Button(DebtorDialog::kCreateButton), Qt::LeftButton);
  EXPECT_EQ(screen.Texts(),
            std::vector<std::string>{"Ungültiger Wert Zeile 2, Feld 'Skonto in %'"});
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(host.debtors.empty());
}

// Button 1003 of the main window opens the dialog over the statement's sales.
TEST_F(WindowFixture, CreateDebtorsButtonOpensTheDebtorDialog) {
  Open();
  LoadStatement();
  // Drops what opening and loading may have reported, so the check at the end covers the dialog
  // alone.
  screen.messages.clear();
  int rows = -1;
  QString designation;
  bool shown = false;
  // Set up before the click, because a modal dialog keeps that click from returning until it is
  // closed. The callback therefore also has to press Abbrechen. shown stays false unless a
  // CDebitorenDlg came up.
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<CDebitorenDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    shown = true;
    rows = dialog->TableView().model()->rowCount();
    designation = dialog->TableView().model()->index(0, 1).data().toString();
    QTest::mouseClick(dialog->Button(DebtorDialog::kCancelButton), Qt::LeftButton);
  });
  QTest::mouseClick(window->Control(control::kCreateDebtors), Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(rows, 1);  // the one sale of the test statement
  EXPECT_EQ(designation, Utf8Text("Jörg Müller"));
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_TRUE(host.debtors.empty());
}

}  // namespace
