// Statements of today's two German layouts, each read with the preset the program ships for it
// and no hand edit: every row gets the case and accounts a careful bookkeeper would give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import/CaseKind.h"
#include "import/ExportLayouts.h"
#include "import/ImportColumns.h"
#include "import/StatementReader.h"
#include "session/ImportSession.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// What one row of the statement should become.
struct BookedRow {
  const char* code;
  const char* type;  // for the reader; checked against the booking text
  const char* gross;
  CaseKind kind;
  const char* debit;
  const char* credit;
  const char* feeAccount;
};

struct PlainInputs : SessionInputs {
  AccountFieldTexts AccountTexts() const override { return {"1210", "1360", "4970"}; }
  std::string RangeText() const override { return "RE"; }
};

// A session of the first-start files with the layout's preset taken, filled from the statement
// in memory.
class PresetStatementTest : public ::testing::Test {
 protected:
  void LoadWithPreset(ExportLayout layout, const char* file) {
    ASSERT_FALSE(session.Rules().WriteDefaultRules());
    ASSERT_FALSE(session.Settings().WriteUserSettings(LayoutPreset(layout)));
    session.InsertTableColumns();
    StatementTable statement;
    SplitStatementBytes(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / file), statement);
    ASSERT_EQ(RecognizeLayout(statement), layout);
    session.LoadStatement(std::move(statement));
    session.Fill();
  }

  void ExpectRows(const std::vector<BookedRow>& expected) {
    const CellTable& table = session.Table();
    ASSERT_EQ(table.GetItemCount(), static_cast<int>(expected.size()));
    const ImportContext context = session.MakeContext();
    for (int row = 0; row < table.GetItemCount(); ++row) {
      const BookedRow& want = expected[static_cast<std::size_t>(row)];
      SCOPED_TRACE(std::string(want.code) + " " + want.type + " " + want.gross);
      const std::string text = context.BookingText(row);
      EXPECT_EQ(text.find(want.type), 0u) << text;
      EXPECT_NE(text.find(want.code), std::string::npos);
      EXPECT_EQ(context.Amounts(row).grossText, want.gross);
      EXPECT_EQ(context.DetectCase(row), want.kind);
      EXPECT_EQ(table.ItemText(row, col::kDebit), want.debit);
      EXPECT_EQ(table.ItemText(row, col::kCredit), want.credit);
      EXPECT_EQ(table.ItemText(row, col::kFeeAccount), want.feeAccount);
      // A booked row passes the check; an ignored one is left alone.
      const bool booked = want.kind != CaseKind::Ignore;
      EXPECT_EQ(session.IsRowActive(row), booked);
      if (booked) {
        EXPECT_TRUE(session.CheckRow(row, context).passed);
      }
    }
  }

  TempFolder folder;
  PlainInputs inputs;
  ImportSession session{inputs, SessionFiles::In(folder.Path())};
};

// The rows of both statements, in file order, as a careful bookkeeper books them.
const std::vector<BookedRow> kPresetStatementRows = {
    {"5KA01", "Bankgutschrift auf PayPal-Konto", "300,00", CaseKind::TransferIn, "1210", "1360",
     ""},
    {"5KA02", "Website-Zahlung", "-39,99", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA03", "Website-Zahlung", "49,90", CaseKind::Sale, "1210", "8400", "4970"},
    {"5KA04", "Handyzahlung", "25,00", CaseKind::Sale, "1210", "8400", ""},
    {"5KA05", "Allgemeine Zahlung", "40,00", CaseKind::Sale, "1210", "8400", ""},
    {"5KA06", "Zahlung erhalten", "1.120,00", CaseKind::Sale, "1210", "8400", "4970"},
    {"5KA07", "eBay-Auktionszahlung", "-18,50", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA08", "Allgemeine Gutschrift auf Kreditkarte", "44,12", CaseKind::TransferIn, "1210",
     "1360", ""},
    {"5KA09", "PayPal Express-Zahlung", "-89,99", CaseKind::Purchase, "3400", "1210", ""},
    // Reversed later (5KA21): the two cancel out and neither is booked.
    {"5KA10", "Überweisung als Zahlungsquelle", "100,00", CaseKind::Ignore, "", "", ""},
    {"5KA11", "Abonnementzahlung", "-9,99", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA12", "Bankgutschrift auf PayPal-Konto", "59,00", CaseKind::TransferIn, "1210", "1360", ""},
    {"5KA13", "Zahlung im Einzugsverfahren mit Zahlungsrechnung", "-59,00", CaseKind::Purchase,
     "3400", "1210", ""},
    {"5KA14", "Rückzahlung", "199,90", CaseKind::Purchase, "1210", "3400", ""},
    {"5KA15", "Rückzahlung", "-49,90", CaseKind::Sale, "8400", "1210", "4970"},
    {"5KA16", "Einbehaltung für offene Autorisierung", "-30,00", CaseKind::Ignore, "", "", ""},
    {"5KA17", "Rückbuchung allgemeiner Einbehaltung", "30,00", CaseKind::Ignore, "", "", ""},
    {"5KA18", "Anforderung gesendet", "15,00", CaseKind::Ignore, "", "", ""},
    {"5KA19", "Allgemeine Abbuchung", "-200,00", CaseKind::TransferOut, "1360", "1210", ""},
    // A payout and its reversal cancel out; so does the reversal of 5KA10.
    {"5KA20", "Von Nutzer eingeleitete Abbuchung", "-50,00", CaseKind::Ignore, "", "", ""},
    {"5KA20", "Rückbuchung von ACH-Abbuchung", "50,00", CaseKind::Ignore, "", "", ""},
    {"5KA21", "Rückbuchung von ACH-Gutschrift", "-100,00", CaseKind::Ignore, "", "", ""},
    // A purchase in US dollars, booked at what its conversion cost in euros.
    {"5KA22", "Website-Zahlung", "-23,10", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA23", "Allgemeine Währungsumrechnung", "25,00", CaseKind::Ignore, "", "", ""},
    {"5KA24", "Allgemeine Währungsumrechnung", "-23,10", CaseKind::Ignore, "", "", ""},
    {"5KA25", "Website-Zahlung", "30,00", CaseKind::Ignore, "", "", ""},
    {"5KA26", "Website-Zahlung", "30,00", CaseKind::Sale, "1210", "8400", "4970"},
    {"5KA27", "Zahlungsreserve", "-10,00", CaseKind::Ignore, "", "", ""},
    {"5KA28", "Zahlungsreserve", "10,00", CaseKind::Ignore, "", "", ""},
    {"5KA29", "Handyzahlung", "-15,00", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA30", "Allgemeine Zahlung", "-20,00", CaseKind::Purchase, "3400", "1210", ""},
    {"5KA31", "Rückzahlung", "-10,00", CaseKind::Sale, "8400", "1210", ""},
    {"5KA32", "Website-Zahlung", "89,00", CaseKind::Sale, "1210", "8400", "4970"},
    {"5KA33", "Allgemeine Abbuchung", "-1.000,00", CaseKind::TransferOut, "1360", "1210", ""},
};

// The monthly statement carries neither memo rows nor pending ones.
std::vector<BookedRow> MonthlyStatementRows() {
  std::vector<BookedRow> rows;
  for (const BookedRow& row : kPresetStatementRows) {
    if (std::string_view(row.code) != "5KA18" && std::string_view(row.code) != "5KA25")
      rows.push_back(row);
  }
  return rows;
}

TEST_F(PresetStatementTest, ActivityDownloadRowByRow) {
  LoadWithPreset(ExportLayout::Activity, "paypal-aktivitaeten-2025-01.csv");
  ExpectRows(kPresetStatementRows);
}

TEST_F(PresetStatementTest, MonthlyStatementRowByRow) {
  LoadWithPreset(ExportLayout::Monthly, "paypal-monatsauszug-2025-01.csv");
  ExpectRows(MonthlyStatementRows());
}

}  // namespace
