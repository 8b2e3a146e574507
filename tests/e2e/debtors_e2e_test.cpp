// Debtor accounts end to end: the Qt main window attached over a private D-Bus session bus to a
// real `quorva serve` on demo books; button 1003, the debtor dialog, its create button, and the
// stored debtors read back with `quorva show debtors`.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AttachedWindowE2e.h"
#include "app/qt/CDebitorenDlg.h"
#include "debtors/DebtorDialog.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "import/CaseKind.h"
#include "import/ImportColumns.h"
#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/StatementGenerator.h"
#include "text/Fields.h"

namespace {

using Lines = std::vector<std::string>;

// Eight generated rows of which rows 1, 5 and 6 are sales (the test checks that it is three).
constexpr std::uint32_t kSeed = 6;
constexpr int kRows = 8;

// Each step of SetUp needs the one before: books on disk, a host serving them, a bus connection to
// that host, a locator on the connection, and a window attached through the locator. Unlike
// AttachedWindowE2e, which drives only the logic, this shows the real widgets so that the test can
// click them.
class DebtorsE2eTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    ProcessResult init =
        RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
    connectionName_ = QStringLiteral("debtors-e2e");
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), connectionName_);
    ASSERT_TRUE(connection.isConnected());
    locator_.emplace(connection);
    std::filesystem::create_directories(folder_.Path() + "/data");
    window_ = std::make_unique<ImportWindow>(screen_, folder_.Path() + "/data");
    ASSERT_EQ(window_->Initialise(*locator_), CImportDlg::InitResult::Attached);
    window_->show();
    // The test sends mouse clicks to widgets, so it starts only once the window is really on
    // screen. The wait gives up with false after a timeout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void TearDown() override {
    // Reverse order of SetUp: the window was attached through the locator, and the locator was
    // built on the connection. This also runs after a failed ASSERT in SetUp, when the window or
    // locator may not exist yet; both resets then do nothing.
    window_.reset();
    locator_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
  }

  // Reads the books through a separate quorva process, so the test sees what was stored, not what
  // the window believes. A function that returns a value cannot use ASSERT, so a failed run is
  // recorded and its output is still split.
  std::vector<CMyStringArray> ShowDebtors() const {
    ProcessResult shown = RunProcess({QuorvaExecutable(), "show", "debtors", books_});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    std::vector<CMyStringArray> debtors;
    for (const std::string& line : SplitShownLines(shown.out)) {
      debtors.push_back(SplitFields(line, '\t'));
    }
    return debtors;
  }

  TempFolder folder_;
  // Built from folder_, which must stay declared above it, since members are initialised in
  // declaration order.
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;
  QString connectionName_;
  std::optional<DbusHostLocator> locator_;
  ScriptedScreen screen_;
  std::unique_ptr<ImportWindow> window_;
};

// The middle sale is switched off, not the last one: a dialog that simply took the first two sales
// would then propose the wrong names.
TEST_F(DebtorsE2eTest, TwoOfThreeSalesBecomeDebtorsWithTheHostsNumbers) {
  StatementOptions options;
  options.rows = kRows;
  options.seed = kSeed;
  options.quotesInNames = false;
  const std::string path = folder_.Path() + "/statement.csv";
  ASSERT_TRUE(WriteStatement(path, options));
  // Queued before the click, because the file choice is answered from this list while the click is
  // being handled.
  screen_.fileChoices.push_back(path);
  QTest::mouseClick(window_->Control(control::kChooseFile), Qt::LeftButton);

  CImportDlg& logic = window_->Logic();
  std::vector<int> sales;
  for (int row = 0; row < logic.ImportTable().GetItemCount(); ++row) {
    if (CaseKindOf(logic.ImportTable().GetItemText(row, col::kCase)) == CaseKind::Sale) {
      sales.push_back(row);
    }
  }
  ASSERT_EQ(sales.size(), 3u) << "the generated statement no longer has three sales";
  ClickCheckIndicator(window_->TableView(), sales[1], col::kActive);
  ASSERT_FALSE(logic.IsRowActive(sales[1]));
  // Drops what loading and unticking said, so that the check below sees only the messages of the
  // debtor creation.
  screen_.messages.clear();

  Lines proposed;
  // Set up before the click on the create-debtors button: that click returns only when the modal
  // dialog has closed, so the dialog has to be read and operated from inside this handler.
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<CDebitorenDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    const QAbstractItemModel& model = *dialog->TableView().model();
    for (int row = 0; row < model.rowCount(); ++row) {
      proposed.push_back(model.index(row, 1).data().toString().toStdString());
    }
    QTest::mouseClick(dialog->Button(DebtorDialog::kCreateButton), Qt::LeftButton);
  });
  QTest::mouseClick(window_->Control(control::kCreateDebtors), Qt::LeftButton);

  const auto field = [&](const char* name, int row) { return logic.GetFieldByName(name, row); };
  EXPECT_EQ(proposed, (Lines{field("Name", sales[0]), field("Name", sales[2])}));
  EXPECT_EQ(screen_.Texts(), Lines{"Ihre Konten wurden erzeugt."});

  const std::vector<CMyStringArray> debtors = ShowDebtors();
  ASSERT_EQ(debtors.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Debtor 0 belongs to sales[0] and debtor 1 to sales[2]; sales[1] was unticked.
    const int sale = sales[i == 0 ? 0 : 2];
    const CMyStringArray& d = debtors[i];
    ASSERT_EQ(d.size(), 25u);  // the number and the 24 values
    // 10001 and 10002: the skipped sale uses up no number.
    EXPECT_EQ(d[0], std::to_string(10001 + i));
    EXPECT_EQ(d[1], "1");
    EXPECT_EQ(d[2], field("Name", sale));                          // Bezeichnung
    EXPECT_EQ(d[5], field("Name", sale));                          // Firma
    EXPECT_EQ(d[6], field("Name", sale));                          // Name
    EXPECT_EQ(d[7], field("Adresse Zeile 2/Adresszusatz", sale));  // Zusatz
    EXPECT_EQ(d[8], field("Adresse", sale));                       // Straße und Hausnummer
    EXPECT_EQ(d[9], field("PLZ", sale));
    EXPECT_EQ(d[10], field("Stadt", sale));
    EXPECT_EQ(d[11], field("Land", sale));
    EXPECT_EQ(d[13], field("Telefonnummer der Kontaktperson", sale));
    EXPECT_EQ(d[15], field("Von E-Mail-Adresse", sale));
    EXPECT_EQ(d[20], "14");
    EXPECT_EQ(d[21], "7");
    EXPECT_EQ(d[22], "200");
    EXPECT_EQ(d[24], "0");
    // Two empty strings would also compare equal above; these two checks make sure that real text
    // arrived.
    EXPECT_FALSE(d[2].empty());
    EXPECT_FALSE(d[8].empty());
  }
}

}  // namespace
