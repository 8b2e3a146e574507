// Statements of today's two German layouts, each read with the preset the program ships for it
// and no hand edit: every row gets the case and accounts a careful bookkeeper would give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ImportFixture.h"
#include "import/ExportLayouts.h"
#include "import/ImportColumns.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// What one row of the statement should become.
struct BookedRow {
  const char* code;
  const char* type;  // for the reader; checked against the booking text
  const char* gross;
  const char* kind;
  const char* debit;
  const char* credit;
  const char* feeAccount;
};

class PresetStatementTest : public ImportFixture {
 protected:
  void LoadWithPreset(ExportLayout layout, const char* file) {
    Attach();
    for (const PresetLine& line : LayoutPreset(layout)) SetSetting(line.first, line.second);
    ChooseStatement(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / file));
  }

  void ExpectRows(const std::vector<BookedRow>& expected) {
    ASSERT_EQ(Table().GetItemCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      const BookedRow& want = expected[static_cast<std::size_t>(row)];
      SCOPED_TRACE(std::string(want.code) + " " + want.type + " " + want.gross);
      EXPECT_EQ(Text(row, col::kText).find(want.type), 0u) << Text(row, col::kText);
      EXPECT_NE(Text(row, col::kText).find(want.code), std::string::npos);
      EXPECT_EQ(Text(row, col::kGross), want.gross);
      EXPECT_EQ(Text(row, col::kCase), want.kind);
      EXPECT_EQ(Text(row, col::kDebit), want.debit);
      EXPECT_EQ(Text(row, col::kCredit), want.credit);
      EXPECT_EQ(Text(row, col::kFeeAccount), want.feeAccount);
      // A booked row passes the check; an ignored one is left alone.
      const bool booked = std::string(want.kind) != "ignorieren";
      EXPECT_EQ(Text(row, col::kOk).starts_with('>'), booked) << Tip(row, col::kOk);
      EXPECT_EQ(dlg->IsRowActive(row), booked);
    }
  }
};

// The rows of both statements, in file order, as a careful bookkeeper books them.
const std::vector<BookedRow> kPresetStatementRows = {
    {"5KA01", "Bankgutschrift auf PayPal-Konto", "300,00", "Umbuchung (ein)", "1210", "1360", ""},
    {"5KA02", "Website-Zahlung", "-39,99", "Kauf", "3400", "1210", ""},
    {"5KA03", "Website-Zahlung", "49,90", "Verkauf", "1210", "8400", "4970"},
    {"5KA04", "Handyzahlung", "25,00", "Verkauf", "1210", "8400", ""},
    {"5KA05", "Allgemeine Zahlung", "40,00", "Verkauf", "1210", "8400", ""},
    {"5KA06", "Zahlung erhalten", "1.120,00", "Verkauf", "1210", "8400", "4970"},
    {"5KA07", "eBay-Auktionszahlung", "-18,50", "Kauf", "3400", "1210", ""},
    {"5KA08", "Allgemeine Gutschrift auf Kreditkarte", "44,12", "Umbuchung (ein)", "1210", "1360",
     ""},
    {"5KA09", "PayPal Express-Zahlung", "-89,99", "Kauf", "3400", "1210", ""},
    // Reversed later (5KA21): the two cancel out and neither is booked.
    {"5KA10", "Überweisung als Zahlungsquelle", "100,00", "ignorieren", "", "", ""},
    {"5KA11", "Abonnementzahlung", "-9,99", "Kauf", "3400", "1210", ""},
    {"5KA12", "Bankgutschrift auf PayPal-Konto", "59,00", "Umbuchung (ein)", "1210", "1360", ""},
    {"5KA13", "Zahlung im Einzugsverfahren mit Zahlungsrechnung", "-59,00", "Kauf", "3400", "1210",
     ""},
    {"5KA14", "Rückzahlung", "199,90", "Kauf", "1210", "3400", ""},
    {"5KA15", "Rückzahlung", "-49,90", "Verkauf", "8400", "1210", "4970"},
    {"5KA16", "Einbehaltung für offene Autorisierung", "-30,00", "ignorieren", "", "", ""},
    {"5KA17", "Rückbuchung allgemeiner Einbehaltung", "30,00", "ignorieren", "", "", ""},
    {"5KA18", "Anforderung gesendet", "15,00", "ignorieren", "", "", ""},
    {"5KA19", "Allgemeine Abbuchung", "-200,00", "Umbuchung (aus)", "1360", "1210", ""},
    // A payout and its reversal cancel out; so does the reversal of 5KA10.
    {"5KA20", "Von Nutzer eingeleitete Abbuchung", "-50,00", "ignorieren", "", "", ""},
    {"5KA20", "Rückbuchung von ACH-Abbuchung", "50,00", "ignorieren", "", "", ""},
    {"5KA21", "Rückbuchung von ACH-Gutschrift", "-100,00", "ignorieren", "", "", ""},
    // A purchase in US dollars, booked at what its conversion cost in euros.
    {"5KA22", "Website-Zahlung", "-23,10", "Kauf", "3400", "1210", ""},
    {"5KA23", "Allgemeine Währungsumrechnung", "25,00", "ignorieren", "", "", ""},
    {"5KA24", "Allgemeine Währungsumrechnung", "-23,10", "ignorieren", "", "", ""},
    {"5KA25", "Website-Zahlung", "30,00", "ignorieren", "", "", ""},
    {"5KA26", "Website-Zahlung", "30,00", "Verkauf", "1210", "8400", "4970"},
    {"5KA27", "Zahlungsreserve", "-10,00", "ignorieren", "", "", ""},
    {"5KA28", "Zahlungsreserve", "10,00", "ignorieren", "", "", ""},
    {"5KA29", "Handyzahlung", "-15,00", "Kauf", "3400", "1210", ""},
    {"5KA30", "Allgemeine Zahlung", "-20,00", "Kauf", "3400", "1210", ""},
    {"5KA31", "Rückzahlung", "-10,00", "Verkauf", "8400", "1210", ""},
    {"5KA32", "Website-Zahlung", "89,00", "Verkauf", "1210", "8400", "4970"},
    {"5KA33", "Allgemeine Abbuchung", "-1.000,00", "Umbuchung (aus)", "1360", "1210", ""},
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
