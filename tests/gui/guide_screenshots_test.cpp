// The pictures of the user guide (docs/benutzerhandbuch.md), made from the real windows and
// message boxes on the offscreen platform: a window over an in-process host, today's export
// layout read with the guide's ready settings block. scripts/update-guide-images.sh copies them
// into docs/images/.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QTranslator>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GuiFixture.h"
#include "app/qt/CImportApp.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "import/ImportColumns.h"
#include "kit/qt/QtScreen.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(BRISOLUX_TEST_DATA).parent_path().parent_path() / "docs";
const fs::path kStatement = fs::path(BRISOLUX_TEST_DATA) / "paypal-export-heute.csv";

QString Folder() {
  const QString folder = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots/guide");
  QDir().mkpath(folder);
  return folder;
}

void Save(const QPixmap& picture, const char* name) {
  const QString path = Folder() + QLatin1Char('/') + QLatin1String(name);
  ASSERT_FALSE(picture.isNull()) << name;
  ASSERT_TRUE(picture.save(path)) << path.toStdString();
  std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

// The main window with real message boxes (QtScreen), over an in-process host whose booking
// year is the statement's.
class GuideFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }
  void SetUp() override {
    // The buttons of the boxes as a German desktop shows them ("Ja", "Nein").
    ASSERT_TRUE(LoadQtTranslations(translator, QLocale(QLocale::German, QLocale::Germany)));
    QCoreApplication::installTranslator(&translator);
    locator.host = &host;
    host.bookingYear = 2026;
    host.accounts[1210].balanceCents = 123'456;  // the demo books' balance
  }
  void TearDown() override {
    screen.SetParentWindow(nullptr);
    window.reset();
    QCoreApplication::removeTranslator(&translator);
  }

  // A second start: the ready block in settings.ini and the statement remembered from last time.
  void UseReadyBlockAndRememberStatement() {
    // A copy where a user keeps downloads, so that the picture shows no source tree path.
    const fs::path downloads = fs::path(folder.Path()) / "Downloads";
    fs::create_directories(downloads);
    const fs::path statement = downloads / "Download.CSV";
    fs::copy_file(kStatement, statement);
    const fs::path settings = fs::path(folder.Path()) / "settings.ini";
    ASSERT_TRUE(WriteBytes(
        settings, ReadBytes(kDocs / "paypal-export-heute.ini") +
                      "[Wird beim Beenden gespeichert. (Änderungen haben keine Auswirkung.]\n"
                      "Letzter Belegkreis=RE\nLetzte Importdatei=" +
                      statement.string() + "\n"));
  }
  void Open() {
    window = std::make_unique<ImportWindow>(screen, folder.Path());
    screen.SetParentWindow(window.get());
    ASSERT_EQ(window->Initialise(locator), CImportDlg::InitResult::Attached);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void Click(int controlId) { QTest::mouseClick(window->Control(controlId), Qt::LeftButton); }

  // Clicks the button, grabs the modal window it opens, then closes that window.
  QPixmap GrabModalOpenedBy(int controlId) {
    return GrabModalWhile([this, controlId] { Click(controlId); });
  }

  // Grabs the first modal window that opens while act runs, then closes it (No, OK or reject).
  template <typename Act>
  QPixmap GrabModalWhile(Act act) {
    QPixmap picture;
    WhenModalShows([&picture](QWidget* modal) {
      QTest::qWait(50);  // the first paint
      picture = modal->grab();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->button(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No
                                                                     : QMessageBox::Ok)
            ->click();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    act();
    return picture;
  }

  // The tool tip of a table cell, painted into a picture of the window as a user sees it.
  QPixmap GrabWithCellToolTip(int row, int column) {
    CellTableView& view = window->TableView();
    const QModelIndex cell = view.model()->index(row, column);
    const QString tip = view.model()->data(cell, Qt::ToolTipRole).toString();
    EXPECT_FALSE(tip.isEmpty()) << row << "," << column;
    const QPoint at = view.viewport()->mapToGlobal(view.visualRect(cell).center());
    QToolTip::showText(at, tip, view.viewport());
    QWidget* tipLabel = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->inherits("QTipLabel")) tipLabel = widget;
    }
    EXPECT_NE(tipLabel, nullptr);
    QPixmap picture = window->grab();
    if (tipLabel) {
      QPainter painter(&picture);
      painter.drawPixmap(window->mapFromGlobal(tipLabel->pos()), tipLabel->grab());
    }
    QToolTip::hideText();
    return picture;
  }

  QTranslator translator;
  TempFolder folder;
  QtScreen screen;
  FakeHost host;
  FakeHostLocator locator;
  std::unique_ptr<ImportWindow> window;
};

TEST_F(GuideFixture, FirstStart) {
  Open();
  // No statement yet: the table shows its single empty row.
  ASSERT_EQ(window->Logic().ImportTable().GetItemCount(), 1);
  EXPECT_EQ(window->Logic().ImportTable().GetItemText(0, col::kCase), "");
  Save(window->grab(), "erster-start.png");
}

TEST_F(GuideFixture, TodaysStatementLoaded) {
  UseReadyBlockAndRememberStatement();
  Open();
  ASSERT_EQ(window->Logic().ImportTable().GetItemCount(), 12);
  Save(window->grab(), "kontoauszug-geladen.png");
}

// Marks and colours: a purchase rule that covers only lamps leaves the other purchases red, one
// row is switched off by hand, and the tool tip of a red mark says why.
// A monthly statement remembered under settings whose booking text the user has made their own,
// naming the old layout's type column: the layout question at start, answered "Ja", and the
// window with the statement read by the preset it wrote.
TEST_F(GuideFixture, MonthlyStatementAfterThePresetQuestion) {
  const fs::path downloads = fs::path(folder.Path()) / "Downloads";
  fs::create_directories(downloads);
  const fs::path statement = downloads / "Monatsauszug-Januar-2025.CSV";
  fs::copy_file(fs::path(BRISOLUX_TEST_DATA) / "paypal-monatsauszug-2025-01.csv", statement);
  ASSERT_TRUE(WriteBytes(fs::path(folder.Path()) / "settings.ini",
                         "[Wird beim Beenden gespeichert. (Änderungen haben keine Auswirkung.]\n"
                         "Letzter Belegkreis=RE\nLetzte Importdatei=" +
                             statement.string() + "\n"));
  ASSERT_TRUE(WriteIniString(fs::path(folder.Path()) / "settings.ini", settings::kUserSection,
                             settings::kBookingTextColumns, "Art|Name|Hinweis"));
  host.bookingYear = 2025;
  host.accounts[1210].balanceCents = 0;  // the year's first statement: PayPal starts at 0,00
  QPixmap question;
  WhenModalShows([&question](QWidget* modal) {
    QTest::qWait(50);  // the first paint
    question = modal->grab();
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Yes)->click();
  });
  Open();
  const CellTable& table = window->Logic().ImportTable();
  ASSERT_EQ(table.GetItemCount(), 32);
  EXPECT_EQ(table.GetItemText(0, col::kCase), "Umbuchung (ein)");
  // With the preset every row that moves PayPal's balance is booked as it moves it.
  EXPECT_EQ(qobject_cast<QLineEdit*>(window->Control(control::kPaypalBalanceAfter))->text(),
            qobject_cast<QLineEdit*>(window->Control(control::kBalanceAfter))->text());
  Save(question, "frage-vorlage.png");
  Save(window->grab(), "vorlage-monatsauszug.png");
}

TEST_F(GuideFixture, MarksColoursAndToolTip) {
  UseReadyBlockAndRememberStatement();
  std::string rulesText = "[";  // appended: a literal before a temporary trips GCC 12's -Wrestrict
  rulesText += rules::kSection;
  rulesText += "]\n1=kauf|3400|Elektro\n2=verkauf|8400|\n";
  ASSERT_TRUE(WriteBytes(fs::path(folder.Path()) / "rules.ini", rulesText));
  // The purchases that fail the check are not booked: the fill's message counts them.
  Save(GrabModalWhile([this] { Open(); }), "abweichung-meldung.png");
  CellTableView& view = window->TableView();
  ClickCheckIndicator(view, 4, col::kActive);
  view.clearSelection();
  view.setCurrentIndex(QModelIndex());  // no focus frame in the picture
  const int redRow = 7;                 // the purchase in US dollars, booked at its euro amount
  ASSERT_EQ(window->Logic().ImportTable().GetItemText(redRow, col::kOk), "?");
  Save(GrabWithCellToolTip(redRow, col::kOk), "markierungen.png");
}

// A purchase in US dollars: booked at what its conversion cost in euros, and the tool tip of its
// "Gebühren" cell names the dollars and PayPal's rate; the two conversion rows stay inactive.
TEST_F(GuideFixture, ForeignCurrencyPayment) {
  UseReadyBlockAndRememberStatement();
  Open();
  const CellTable& table = window->Logic().ImportTable();
  const int purchase = 7;
  ASSERT_EQ(table.GetItemText(purchase, col::kGross), "-23,10");
  ASSERT_FALSE(window->Logic().IsRowActive(purchase + 1));
  ASSERT_FALSE(window->Logic().IsRowActive(purchase + 2));
  window->TableView().clearSelection();
  window->TableView().setCurrentIndex(QModelIndex());
  Save(GrabWithCellToolTip(purchase, col::kFee), "fremdwaehrung.png");
}

// A transfer to the bank left out by hand: PayPal's balance after the statement and the books'
// part, and the row's "Brutto" tool tip says why.
TEST_F(GuideFixture, DifferenceFromPaypal) {
  UseReadyBlockAndRememberStatement();
  Open();
  CellTableView& view = window->TableView();
  const int payout = 5;
  ASSERT_EQ(window->Logic().ImportTable().GetItemText(payout, col::kCase), "Umbuchung (aus)");
  ClickCheckIndicator(view, payout, col::kActive);
  view.clearSelection();
  view.setCurrentIndex(QModelIndex());
  ASSERT_EQ(window->Logic().ImportTable().GetItemToolTipText(payout, col::kGross),
            "Zeile 6: bewegt das Paypal-Guthaben um -500,00, wird aber nicht gebucht.");
  Save(GrabWithCellToolTip(payout, col::kGross), "abweichung-paypal.png");
}

TEST_F(GuideFixture, RulesHint) {
  Open();
  Save(GrabModalOpenedBy(control::kRulesHint), "hinweis-ergaenzungsregeln.png");
}

TEST_F(GuideFixture, SettingsResetQuestion) {
  Open();
  Save(GrabModalOpenedBy(control::kResetSettings), "einstellungen-zuruecksetzen.png");
  EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "settings.ini"));  // the answer was No
}

TEST_F(GuideFixture, Posting) {
  UseReadyBlockAndRememberStatement();
  Open();
  ASSERT_EQ(qobject_cast<QComboBox*>(window->Control(control::kRangeBox))->currentText(),
            QStringLiteral("RE"));
  Save(GrabModalOpenedBy(control::kPostBookings), "buchen-erfolgreich.png");
  EXPECT_EQ(host.batches.size(), 1u);
}

TEST_F(GuideFixture, DebtorProposals) {
  UseReadyBlockAndRememberStatement();
  Open();
  Save(GrabModalOpenedBy(control::kCreateDebtors), "debitoren.png");
  EXPECT_TRUE(host.debtors.empty());  // closed with "Abbrechen"
}

}  // namespace
