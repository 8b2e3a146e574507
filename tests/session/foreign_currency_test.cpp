// A monthly statement with sales and a purchase in other currencies, a hold and its release, a
// payout and its reversal and a shopping cart, read with the monthly layout's preset: each event
// is booked once, in euros, as a bookkeeper would write it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "config/Settings.h"
#include "host/ForwardingHost.h"
#include "import/ImportColumns.h"
#include "import/StatementReader.h"
#include "posting/PostingOutcome.h"
#include "session/ImportSession.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

namespace {

struct ForeignInputs : SessionInputs {
  AccountFieldTexts AccountTexts() const override { return {"1210", "1360", "4970"}; }
  std::string RangeText() const override { return "RE"; }
};

constexpr std::string_view kMonthlyHeader =
    "Datum,Uhrzeit,Zeitzone,Beschreibung,Währung,Brutto,Entgelt,Netto,Guthaben,Transaktionscode,"
    "Absender E-Mail-Adresse,Name,Name der Bank,Bankkonto,Versand- und Bearbeitungsgebühr,"
    "Umsatzsteuer,Rechnungsnummer,Zugehöriger Transaktionscode\n";

// Data rows 0 to 16. The USD sale's conversion follows it; the GBP purchase's comes before it;
// the CHF sale's 3,79 CHF fee is 4,035 EUR at its rate.
constexpr std::string_view kForeignRows =
    "01.02.2025,08:00:00,Europe/Berlin,Bankgutschrift auf PayPal-Konto,EUR,\"100,00\",\"0,00\","
    "\"100,00\",\"100,00\",7FX01,,,Sparkasse,XXXX1234,,,,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Website-Zahlung,USD,\"100,00\",\"-3,20\",\"96,80\","
    "\"96,80\",7FX02,jane@example.com,Jane Doe,,,,,,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,USD,\"-96,80\",\"0,00\","
    "\"-96,80\",\"0,00\",7FX03,,,,,,,,7FX02\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"92,11\",\"0,00\","
    "\"92,11\",\"192,11\",7FX04,,,,,,,,7FX02\n"
    "04.02.2025,11:30:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"-47,95\",\"0,00\","
    "\"-47,95\",\"144,16\",7FX05,,,,,,,,7FX07\n"
    "04.02.2025,11:30:00,Europe/Berlin,Allgemeine Währungsumrechnung,GBP,\"40,00\",\"0,00\","
    "\"40,00\",\"40,00\",7FX06,,,,,,,,7FX07\n"
    "04.02.2025,11:30:00,Europe/Berlin,PayPal Express-Zahlung,GBP,\"-40,00\",\"0,00\",\"-40,00\","
    "\"0,00\",7FX07,shop@lamps.example,Lamp Shop Ltd,,,,,,\n"
    "05.02.2025,16:45:00,Europe/Berlin,Website-Zahlung,CHF,\"94,75\",\"-3,79\",\"90,96\","
    "\"90,96\",7FX08,luca@example.ch,Luca Meier,,,,,,\n"
    "05.02.2025,16:45:00,Europe/Berlin,Allgemeine Währungsumrechnung,CHF,\"-90,96\",\"0,00\","
    "\"-90,96\",\"0,00\",7FX09,,,,,,,,7FX08\n"
    "05.02.2025,16:45:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"96,84\",\"0,00\","
    "\"96,84\",\"241,00\",7FX10,,,,,,,,7FX08\n"
    "06.02.2025,09:00:00,Europe/Berlin,Einbehaltung für offene Autorisierung,EUR,\"-30,00\","
    "\"0,00\",\"-30,00\",\"211,00\",7FX11,,Hotel Seeblick,,,,,,A-1\n"
    "07.02.2025,09:00:00,Europe/Berlin,Rückbuchung allgemeiner Einbehaltung,EUR,\"30,00\","
    "\"0,00\",\"30,00\",\"241,00\",7FX12,,Hotel Seeblick,,,,,,7FX11\n"
    "08.02.2025,09:00:00,Europe/Berlin,Allgemeine Abbuchung,EUR,\"-50,00\",\"0,00\",\"-50,00\","
    "\"191,00\",7FX13,,,Sparkasse,XXXX1234,,,,\n"
    "10.02.2025,06:00:00,Europe/Berlin,Rückbuchung von ACH-Abbuchung,EUR,\"50,00\",\"0,00\","
    "\"50,00\",\"241,00\",7FX13,,,Sparkasse,XXXX1234,,,,\n"
    "12.02.2025,14:00:00,Europe/Berlin,Website-Zahlung,EUR,\"60,00\",\"-1,50\",\"58,50\","
    "\"299,50\",7FX14,eva@example.de,Eva Roth,,,,,,\n"
    "12.02.2025,14:00:00,Europe/Berlin,Website-Zahlung,EUR,\"20,00\",,,,7FX14,,Eva Roth,,,,,,\n"
    "12.02.2025,14:00:00,Europe/Berlin,Website-Zahlung,EUR,\"40,00\",,,,7FX14,,Eva Roth,,,,,,\n";

class ForeignCurrencyTest : public ::testing::Test {
 protected:
  ForeignCurrencyTest() {
    session.InsertTableColumns();
    session.SetTodayForRecords("28.02.2025");
    host.accounts[1210].balanceCents = 0;
    host.bookingYear = 2025;
  }

  void FillWithPreset(std::string_view text, bool preset = true) {
    if (preset) {
      EXPECT_FALSE(session.TakeLayoutPreset(ExportLayout::Monthly));
    }
    EXPECT_TRUE(session.Rules().CreateIfMissing());
    session.Attach(std::make_unique<ForwardingHost>(host));
    StatementTable statement;
    ASSERT_TRUE(SplitStatementText(text, statement));
    session.LoadStatement(std::move(statement));
    filled = session.Fill();
  }
  CaseKind Case(int row) const { return session.Rows().Case(row); }
  std::int64_t Gross(int row) const { return session.Rows().GrossCents(row); }
  std::int64_t Fee(int row) const { return session.Rows().FeeCents(row); }
  std::string Tip(int row, int column) const {
    return session.Table().GetItemToolTipText(row, column);
  }
  std::vector<std::string> BatchLines() const {
    std::vector<std::string> lines;
    if (host.batches.size() != 1) return lines;
    std::size_t start = 0;
    const std::string& text = host.batches[0];
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  TempFolder folder;
  ForeignInputs inputs;
  FakeHost host;
  ScriptedScreen screen;
  ImportSession session{inputs, SessionFiles::In(folder.Path())};
  ImportSession::RowsOutcome filled;
};

TEST_F(ForeignCurrencyTest, EachEventIsBookedOnceInEuros) {
  FillWithPreset(std::string(kMonthlyHeader) + std::string(kForeignRows));
  const PostingOutcome outcome = session.Post(screen);
  ASSERT_TRUE(outcome.Posted()) << PostingMessage(outcome);
  const std::string numbers[] = {"170", "171", "172", "173", "174"};
  const std::vector<std::string> expected = {
      "01.02.2025;28.02.2025;\"RE\";" + numbers[0] +
          ";\"Bankgutschrift auf PayPal-Konto  7FX01 \";100,00;1210;1360;0;\"\";\"\";\"EUR\"",
      "03.02.2025;28.02.2025;\"RE\";" + numbers[1] +
          ";\"Website-Zahlung Jane Doe 7FX02 \";92,11;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";95,15;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-3,04;;4970;0;\"\";\"\";\"EUR\"",
      "04.02.2025;28.02.2025;\"RE\";" + numbers[2] +
          ";\"PayPal Express-Zahlung Lamp Shop Ltd 7FX07 \";47,95;3400;1210;9;\"\";\"\";\"EUR\"",
      "05.02.2025;28.02.2025;\"RE\";" + numbers[3] +
          ";\"Website-Zahlung Luca Meier 7FX08 \";96,84;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";100,88;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-4,04;;4970;0;\"\";\"\";\"EUR\"",
      "12.02.2025;28.02.2025;\"RE\";" + numbers[4] +
          ";\"Website-Zahlung Eva Roth 7FX14 \";58,50;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";60,00;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-1,50;;4970;0;\"\";\"\";\"EUR\"",
  };
  EXPECT_EQ(BatchLines(), expected);
  // The host files each payment under its own code with its euro gross.
  ASSERT_EQ(host.postings.size(), 1u);
  EXPECT_EQ(host.postings[0].codes,
            (std::vector<std::string>{"7FX01", "7FX02", "7FX07", "7FX08", "7FX14"}));
  // Loaded again, each payment is known by its code and euro gross, and nothing is booked twice.
  const ImportSession::RowsOutcome again = session.Fill();
  EXPECT_EQ(again.postedRows, 5);
  for (int row : {1, 6, 7}) EXPECT_FALSE(session.IsRowActive(row)) << row;
}

TEST_F(ForeignCurrencyTest, TheBooksEndWherePaypalsEuroBalanceDoes) {
  FillWithPreset(std::string(kMonthlyHeader) + std::string(kForeignRows));
  ASSERT_TRUE(filled.balanceAfter);
  ASSERT_TRUE(filled.paypal);
  EXPECT_EQ(filled.paypal->paypalAfter, 29950);
  EXPECT_EQ(*filled.balanceAfter, 29950);
  // Only the rows that cancel out are named: the hold and its release, the payout and its
  // reversal; never a conversion.
  std::vector<int> named;
  for (const RowGap& gap : filled.paypal->gaps) named.push_back(gap.row);
  EXPECT_EQ(named, (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(ForeignCurrencyTest, TheTableShowsEuroAmountsAndNamesTheRowsOfEachEvent) {
  FillWithPreset(std::string(kMonthlyHeader) + std::string(kForeignRows));
  EXPECT_EQ(Gross(1), 9515);
  EXPECT_EQ(Fee(1), -304);
  EXPECT_EQ(Case(1), CaseKind::Sale);
  EXPECT_EQ(Tip(1, col::kFee),
            "Zahlung in USD: Brutto 100,00 USD, Gebühr -3,20 USD, Kurs 0,9515 EUR je USD. Gebucht "
            "werden die Euro-Beträge der Umrechnung von PayPal (3. und 4. Zeile).");
  EXPECT_EQ(Gross(6), -4795);
  EXPECT_EQ(Fee(6), 0);
  struct LeftOut {
    int row;
    const char* tip;
  };
  const LeftOut leftOut[] = {
      {2,
       "Währungsumrechnung zur Zahlung der 2. Zeile (Transaktionscode 7FX02): wird mit dieser "
       "Zahlung in Euro gebucht."},
      {3,
       "Währungsumrechnung zur Zahlung der 2. Zeile (Transaktionscode 7FX02): wird mit dieser "
       "Zahlung in Euro gebucht."},
      {4,
       "Währungsumrechnung zur Zahlung der 7. Zeile (Transaktionscode 7FX07): wird mit dieser "
       "Zahlung in Euro gebucht."},
      {10,
       "Einbehaltung und Freigabe heben sich auf, zusammen mit der 12. Zeile "
       "(Transaktionscode 7FX12): beide Zeilen werden nicht gebucht."},
      {11,
       "Einbehaltung und Freigabe heben sich auf, zusammen mit der 11. Zeile "
       "(Transaktionscode 7FX11): beide Zeilen werden nicht gebucht."},
      {12,
       "Umbuchung und Rückbuchung heben sich auf, zusammen mit der 14. Zeile "
       "(Transaktionscode 7FX13): beide Zeilen werden nicht gebucht."},
      {15,
       "Artikel des Warenkorbs der 15. Zeile (Transaktionscode 7FX14): gebucht wird nur diese "
       "Zeile."},
  };
  for (const LeftOut& row : leftOut) {
    SCOPED_TRACE(row.row);
    EXPECT_FALSE(session.IsRowActive(row.row));
    EXPECT_EQ(Tip(row.row, col::kActive), row.tip);
    EXPECT_EQ(Tip(row.row, col::kText), row.tip);
  }
}

// Without the payment the event books nothing: its euro side is named as what PayPal moved.
TEST_F(ForeignCurrencyTest, DeactivatingThePaymentLeavesTheWholeEventOut) {
  FillWithPreset(std::string(kMonthlyHeader) + std::string(kForeignRows));
  session.TakeEdit({CellEdit::Kind::Check, 1, col::kActive, {}, 0});
  const ImportSession::Balances balances = session.BalancesAfter(session.MakeContext());
  ASSERT_TRUE(balances.after && balances.paypal);
  EXPECT_EQ(*balances.after, 29950 - 9211);
  std::vector<int> named;
  for (const RowGap& gap : balances.paypal->gaps) named.push_back(gap.row);
  EXPECT_EQ(named, (std::vector<int>{3, 10, 11, 12, 13}));
  ASSERT_TRUE(session.Post(screen).Posted());
  ASSERT_EQ(host.postings.size(), 1u);
  EXPECT_EQ(host.postings[0].codes, (std::vector<std::string>{"7FX01", "7FX07", "7FX08", "7FX14"}));
}

// A balance kept in dollars: no conversion, so the sale cannot be booked in euros and the run
// stops at it as it always has.
TEST_F(ForeignCurrencyTest, AForeignRowWithoutConversionStillStopsThePosting) {
  FillWithPreset(
      "Datum,Name,Art,Status,Währung,Brutto,Gebühr,Netto,Transaktionscode,"
      "Zugehöriger Transaktionscode\n"
      "03.02.2025,Jane Doe,Website-Zahlung,Abgeschlossen,EUR,\"10,00\",\"-0,50\",\"9,50\",7FY01,\n"
      "04.02.2025,John Roe,Website-Zahlung,Abgeschlossen,USD,\"20,00\",\"-0,90\",\"19,10\",7FY02,"
      "\n",
      false);
  // The first-start sale criterion takes any completed row with a fee, dollars too.
  EXPECT_EQ(Case(1), CaseKind::Sale);
  EXPECT_EQ(Gross(1), 2000);
  const PostingOutcome outcome = session.Post(screen);
  EXPECT_EQ(outcome.result, PostingResult::ForeignCurrency);
  EXPECT_EQ(outcome.rowNumber, 2);
  EXPECT_TRUE(host.batches.empty());
}

}  // namespace

// The euro side of a sale whose dollar rows came in last month's statement: booked on its own
// as before, its tool tip names the event, and PayPal's balance counts it like any row.
TEST_F(ForeignCurrencyTest, AnEventReachingPastTheFirstRowIsNamed) {
  FillWithPreset(std::string(kMonthlyHeader) +
                 "01.02.2025,00:10:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"18,20\","
                 "\"0,00\",\"18,20\",\"18,20\",7FZ02,,,,,,,,7FZ00\n"
                 "01.02.2025,08:00:00,Europe/Berlin,Bankgutschrift auf PayPal-Konto,EUR,"
                 "\"100,00\",\"0,00\",\"100,00\",\"118,20\",7FZ03,,,Sparkasse,XXXX1234,,,,\n");
  EXPECT_TRUE(session.IsRowActive(0));
  EXPECT_EQ(Case(0), CaseKind::Sale);
  EXPECT_EQ(Tip(0, col::kActive),
            "Gehört zum Vorgang mit Transaktionscode 7FZ00, der nicht in diesem Kontoauszug steht "
            "(vor seiner ersten oder nach seiner letzten Zeile): die Zeile wird für sich "
            "behandelt.");
  EXPECT_EQ(Tip(1, col::kActive), "");
  ASSERT_TRUE(filled.paypal && filled.balanceAfter);
  EXPECT_EQ(*filled.balanceAfter, 11820);
  EXPECT_TRUE(filled.paypal->gaps.empty());
}

// The session keeps the events between actions: a new statement or other link settings find
// them anew.
TEST_F(ForeignCurrencyTest, EventsFollowTheStatementAndTheLinkSettings) {
  FillWithPreset(std::string(kMonthlyHeader) + std::string(kForeignRows));
  ASSERT_EQ(Gross(1), 9515);
  ASSERT_TRUE(WriteIniString(session.Settings().Path(), settings::kUserSection,
                             settings::kLinkColumn, "Keine solche Spalte"));
  session.Fill();
  EXPECT_EQ(Gross(1), 10000);  // in dollars, as without the column
  EXPECT_FALSE(session.IsRowActive(1));
  EXPECT_TRUE(session.IsRowActive(3));  // the euro side booked on its own, as before
  ASSERT_TRUE(WriteIniString(session.Settings().Path(), settings::kUserSection,
                             settings::kLinkColumn, "Zugehöriger Transaktionscode"));
  session.Fill();
  EXPECT_EQ(Gross(1), 9515);

  // The same rows without the first one: every event one row up.
  std::string shorter = std::string(kForeignRows);
  shorter.erase(0, shorter.find('\n') + 1);
  StatementTable statement;
  ASSERT_TRUE(SplitStatementText(std::string(kMonthlyHeader) + shorter, statement));
  session.LoadStatement(std::move(statement));
  session.Fill();
  EXPECT_EQ(Gross(0), 9515);
  EXPECT_FALSE(session.IsRowActive(1));
  EXPECT_FALSE(session.IsRowActive(2));
  EXPECT_EQ(Gross(5), -4795);
  EXPECT_TRUE(session.IsRowActive(5));
}
