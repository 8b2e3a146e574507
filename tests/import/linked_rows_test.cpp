// The rows of one PayPal event found together: a converted payment with its euro amounts, the two
// sides of its conversion, holds and releases, reversed transfers and cart items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Settings.h"
#include "import/ImportContext.h"
#include "import/LinkedRows.h"
#include "import/StatementLookup.h"
#include "text/Amount.h"

namespace {

using LinkRowFields = std::vector<std::string>;

// The monthly statement's columns that matter here, in its order.
const LinkRowFields kLinkedHeader = {
    "Datum",   "Beschreibung", "Währung",          "Brutto",
    "Entgelt", "Netto",        "Transaktionscode", "Zugehöriger Transaktionscode"};

// The header goes in as the first table row and the data rows follow in the given order. The row
// numbers used by the tests count data rows only, so the first entry of rows is row 0 although it
// is the table's second row.
StatementTable LinkedStatement(const LinkRowFields& header,
                               const std::vector<LinkRowFields>& rows) {
  StatementTable table;
  // AddRow has to come before the fields: AddField names no row, so it relies on the one just
  // opened. An empty string still adds a field, which keeps the later columns in place.
  auto add = [&table](const LinkRowFields& fields) {
    table.AddRow();
    for (const std::string& field : fields) table.AddField(field);
  };
  add(header);
  for (const LinkRowFields& row : rows) add(row);
  return table;
}

// The events as the import finds them with the monthly statement's columns.
LinkedRows FindLinks(const StatementTable& statement) {
  UserSettings settings;
  // The three column names must match kLinkedHeader letter for letter, since the columns are found
  // by their header text.
  settings.linkColumn = "Zugehöriger Transaktionscode";
  settings.grossColumn = "Brutto";
  settings.feeColumn = "Entgelt";
  settings.conversionTypes = "Allgemeine Währungsumrechnung";
  // The blanks around this semicolon are deliberate input, while the next list has none.
  // HoldAndRelease expects a match on the first name, so the blank before the separator must not
  // count as part of it.
  settings.releaseTypes = "Rückbuchung allgemeiner Einbehaltung ; Zahlungsreserve";
  settings.reversalTypes = "Rückbuchung von ACH-Abbuchung;Rückbuchung von ACH-Gutschrift";
  return FindLinkedRows(statement, settings);
}

// Turns whole cents into the statement's notation, so 9515 becomes "95,15" and -304 becomes
// "-3,04". Describe uses it for the foreign amounts too, which are also held in hundredths.
std::string Euros(std::int64_t cents) {
  return AmountText(static_cast<double>(cents) / 100.0);
}

// One row's part, in a line that names everything the booking takes from it.
std::string Describe(const LinkedRows& links, int row) {
  const RowLink link = links.Of(row);
  // Built for every role, but used only by the four whose result ends with a partner. For None and
  // ReachesPast the number has no meaning and is not printed.
  const std::string partner = " zu " + std::to_string(link.partner);
  switch (link.role) {
    case LinkRole::None:
      return "eigene";
    case LinkRole::ConvertedPayment: {
      // Dereferenced without a check, which relies on the role: a ConvertedPayment row must have
      // its amounts. Do not move this above the switch, where rows without a conversion would
      // reach it.
      const ConvertedAmounts& amounts = *links.Converted(row);
      // The tail gives the row numbers of the foreign side and then the euro side, whatever their
      // order in the statement: "1+2" when the conversion follows the payment as foreign, euro,
      // and "1+0" when the rows are reversed.
      return "Zahlung " + Euros(amounts.euroGross) + " / " + Euros(amounts.euroFee) + " EUR aus " +
             Euros(amounts.foreignGross) + " / " + Euros(amounts.foreignFee) + " " +
             amounts.currency + " zu " + ConversionRateText(amounts) + ", Umrechnung " +
             std::to_string(amounts.foreignSide) + "+" + std::to_string(amounts.euroSide);
    }
    // The partner of either conversion side is the payment, not the other side, so both rows of
    // one conversion read alike.
    case LinkRole::Conversion:
      return "Umrechnung" + partner;
    case LinkRole::HoldReleased:
      return "Einbehaltung" + partner;
    case LinkRole::Reversed:
      return "Rückbuchung" + partner;
    case LinkRole::CartItem:
      return "Artikel" + partner;
    case LinkRole::ReachesPast:
      return "Vorgang außerhalb";
  }
  // The switch has no default, so a compiler can warn about a role added later. A value that no
  // case handles ends here and matches no expected text.
  return "?";
}

// rows and parts run in parallel and must have the same length, because the test compares the
// complete list of descriptions.
struct LinkCase {
  const char* name;
  std::vector<LinkRowFields> rows;
  std::vector<std::string> parts;  // Describe of each row
};

// The net, 100,00 - 3,20 = 96,80, is what the conversion's dollar side takes out again. That
// equality ties the two together, besides the code U1.
const LinkRowFields kUsdSale = {"24.01.2025", "Website-Zahlung", "USD", "100,00",
                                "-3,20",      "96,80",           "U1",  ""};
const LinkRowFields kUsdOut = {
    "24.01.2025", "Allgemeine Währungsumrechnung", "USD", "-96,80", "0,00", "-96,80", "U2", "U1"};
const LinkRowFields kEurIn = {
    "24.01.2025", "Allgemeine Währungsumrechnung", "EUR", "92,11", "0,00", "92,11", "U3", "U1"};
// Worked from the two conversion sides: 92,11 / 96,80 gives the rate 0,9515. The fee is 3,20 at
// the unrounded rate, 3,04, and the gross is 92,11 + 3,04 = 95,15, so gross less fee is exactly
// the euros received. The text stops before the row numbers, which each case appends.
const std::string kUsdSaleBooked =
    "Zahlung 95,15 / -3,04 EUR aus 100,00 / -3,20 USD zu 0,9515, Umrechnung ";

std::vector<LinkCase> LinkCases() {
  // The payment names its conversion's foreign side, which the euro side names in turn.
  const LinkRowFields usdSaleNaming = {"24.01.2025", "Website-Zahlung", "USD", "100,00",
                                       "-3,20",      "96,80",           "U1",  "U2"};
  // With its own link empty, this row is tied to the payment only by the payment naming U2.
  const LinkRowFields usdOutUnlinked = {
      "24.01.2025", "Allgemeine Währungsumrechnung", "USD", "-96,80", "0,00", "-96,80", "U2", ""};
  // Names the dollar side U2 instead of the payment U1, so the payment is reached only by way of
  // that row.
  const LinkRowFields eurInThroughOut = {
      "24.01.2025", "Allgemeine Währungsumrechnung", "EUR", "92,11", "0,00", "92,11", "U3", "U2"};
  // Numbers in the expected texts are positions within the case's own rows. In GbpPurchaseHasNoFee
  // the rate is 47,95 / 40,00 = 1,19875, shown as 1,1988. In ConversionOfAnotherAmount the dollar
  // side is 20,00, which equals the payment's gross but not its net of 19,10, so no row is linked.
  // In ThreeItemCart the items share the code K1, leave fee and net empty, and add up to the first
  // row: 20,00 + 25,00 + 15,00 = 60,00.
  return {
      {"UsdSaleConversionAfter",
       {kUsdSale, kUsdOut, kEurIn},
       {kUsdSaleBooked + "1+2", "Umrechnung zu 0", "Umrechnung zu 0"}},
      {"UsdSaleConversionBefore",
       {kEurIn, kUsdOut, kUsdSale},
       {"Umrechnung zu 2", "Umrechnung zu 2", kUsdSaleBooked + "1+0"}},
      {"UsdSalePaymentNamesConversion",
       {usdSaleNaming, usdOutUnlinked, eurInThroughOut},
       {kUsdSaleBooked + "1+2", "Umrechnung zu 0", "Umrechnung zu 0"}},
      {"UsdSalePaymentNamesConversionNewestFirst",
       {eurInThroughOut, usdOutUnlinked, usdSaleNaming},
       {"Umrechnung zu 2", "Umrechnung zu 2", kUsdSaleBooked + "1+0"}},
      {"GbpPurchaseHasNoFee",
       {{"03.02.2025", "Allgemeine Währungsumrechnung", "EUR", "-47,95", "0,00", "-47,95", "G3",
         "G1"},
        {"03.02.2025", "PayPal Express-Zahlung", "GBP", "-40,00", "0,00", "-40,00", "G1", ""},
        {"03.02.2025", "Allgemeine Währungsumrechnung", "GBP", "40,00", "0,00", "40,00", "G2",
         "G1"}},
       {"Umrechnung zu 1",
        "Zahlung -47,95 / 0,00 EUR aus -40,00 / 0,00 GBP zu 1,1988, Umrechnung 2+0",
        "Umrechnung zu 1"}},
      // 3,79 CHF at 96,84 / 90,96 is 4,035 EUR: the fee rounds away from zero, the gross keeps
      // the sum.
      {"ChfSaleFeeOnHalfCent",
       {{"05.02.2025", "Website-Zahlung", "CHF", "94,75", "-3,79", "90,96", "C1", ""},
        {"05.02.2025", "Allgemeine Währungsumrechnung", "EUR", "96,84", "0,00", "96,84", "C3",
         "C1"},
        {"05.02.2025", "Allgemeine Währungsumrechnung", "CHF", "-90,96", "0,00", "-90,96", "C2",
         "C1"}},
       {"Zahlung 100,88 / -4,04 EUR aus 94,75 / -3,79 CHF zu 1,0646, Umrechnung 2+1",
        "Umrechnung zu 0", "Umrechnung zu 0"}},
      // A balance kept in dollars: nothing converts, the row stays as it is.
      {"UsdWithoutConversion",
       {{"06.02.2025", "Website-Zahlung", "USD", "20,00", "-0,90", "19,10", "D1", ""},
        {"06.02.2025", "Website-Zahlung", "EUR", "10,00", "-0,50", "9,50", "D2", ""}},
       {"eigene", "eigene"}},
      // A conversion whose foreign side does not match the payment's net is not this payment's.
      {"ConversionOfAnotherAmount",
       {{"06.02.2025", "Website-Zahlung", "USD", "20,00", "-0,90", "19,10", "D1", ""},
        {"06.02.2025", "Allgemeine Währungsumrechnung", "USD", "-20,00", "0,00", "-20,00", "D2",
         "D1"},
        {"06.02.2025", "Allgemeine Währungsumrechnung", "EUR", "18,33", "0,00", "18,33", "D3",
         "D1"}},
       {"eigene", "eigene", "eigene"}},
      {"HoldAndRelease",
       {{"16.01.2025", "Einbehaltung für offene Autorisierung", "EUR", "-30,00", "0,00", "-30,00",
         "H1", "A-99001"},
        {"17.01.2025", "Rückbuchung allgemeiner Einbehaltung", "EUR", "30,00", "0,00", "30,00",
         "H2", "H1"}},
       {"Einbehaltung zu 1", "Einbehaltung zu 0"}},
      {"PayoutAndReversalSharingTheCode",
       {{"20.01.2025", "Von Nutzer eingeleitete Abbuchung", "EUR", "-50,00", "0,00", "-50,00", "P1",
         ""},
        {"22.01.2025", "Rückbuchung von ACH-Abbuchung", "EUR", "50,00", "0,00", "50,00", "P1", ""}},
       {"Rückbuchung zu 1", "Rückbuchung zu 0"}},
      // A reversal of another amount cancels nothing.
      {"ReversalOfAnotherAmount",
       {{"20.01.2025", "Von Nutzer eingeleitete Abbuchung", "EUR", "-50,00", "0,00", "-50,00", "P1",
         ""},
        {"22.01.2025", "Rückbuchung von ACH-Abbuchung", "EUR", "40,00", "0,00", "40,00", "P2",
         "P1"}},
       {"eigene", "eigene"}},
      // The first rows of a statement whose payment and hold lie in the month before.
      {"EventsReachingPastTheFirstRow",
       {{"01.03.2025", "Allgemeine Währungsumrechnung", "EUR", "18,20", "0,00", "18,20", "M2",
         "M0"},
        {"01.03.2025", "Rückbuchung allgemeiner Einbehaltung", "EUR", "30,00", "0,00", "30,00",
         "M3", "M1"},
        {"01.03.2025", "Rückzahlung", "EUR", "-10,00", "0,00", "-10,00", "M4", "M9"}},
       {"Vorgang außerhalb", "Vorgang außerhalb", "eigene"}},
      {"ThreeItemCart",
       {{"10.02.2025", "Website-Zahlung", "EUR", "60,00", "-1,50", "58,50", "K1", ""},
        {"10.02.2025", "Website-Zahlung", "EUR", "20,00", "", "", "K1", ""},
        {"10.02.2025", "Website-Zahlung", "EUR", "25,00", "", "", "K1", ""},
        {"10.02.2025", "Website-Zahlung", "EUR", "15,00", "", "", "K1", ""}},
       {"eigene", "Artikel zu 0", "Artikel zu 0", "Artikel zu 0"}},
  };
}

class LinkedRowsTest : public ::testing::TestWithParam<LinkCase> {};

// Runs once for each entry of LinkCases. Comparing whole lists shows every row's part at once when
// a case fails, not just the first that differs.
TEST_P(LinkedRowsTest, EachRowGetsItsPart) {
  const LinkCase& linkCase = GetParam();
  const LinkedRows links = FindLinks(LinkedStatement(kLinkedHeader, linkCase.rows));
  std::vector<std::string> parts;
  for (int row = 0; row < static_cast<int>(linkCase.rows.size()); ++row) {
    parts.push_back(Describe(links, row));
  }
  EXPECT_EQ(parts, linkCase.parts);
}

// GoogleTest appends this to the test's name, so each case name must be unique and made of
// letters, digits or underscores.
std::string LinkCaseName(const ::testing::TestParamInfo<LinkCase>& linkCase) {
  return linkCase.param.name;
}

INSTANTIATE_TEST_SUITE_P(Events, LinkedRowsTest, ::testing::ValuesIn(LinkCases()), LinkCaseName);

// A statement without the link column keeps every row on its own, conversions and all.
TEST(LinkedRowsWithoutLinkColumn, EveryRowStaysItsOwn) {
  LinkRowFields header = kLinkedHeader;
  // The link column is the last one, so dropping the last entry removes it. The rows must lose
  // theirs as well, to stay as wide as the header. FindLinks still asks for the column by name and
  // has to cope with its absence.
  header.pop_back();
  std::vector<LinkRowFields> rows = {kUsdSale, kUsdOut, kEurIn};
  for (LinkRowFields& row : rows) row.pop_back();
  const LinkedRows links = FindLinks(LinkedStatement(header, rows));
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(links.Of(row).role, LinkRole::None) << row;
    EXPECT_FALSE(links.LeftOut(row)) << row;
  }
}

TEST(LinkedRowsLeftOut, OnlyThePaymentOfAConversionIsBooked) {
  const LinkedRows links = FindLinks(LinkedStatement(kLinkedHeader, {kUsdSale, kUsdOut, kEurIn}));
  // The payment stays because it carries the converted euro amounts. Booking a conversion side as
  // well would count the same money again.
  EXPECT_FALSE(links.LeftOut(0));
  EXPECT_TRUE(links.LeftOut(1));
  EXPECT_TRUE(links.LeftOut(2));
  EXPECT_FALSE(links.LeftOut(3));  // beyond the statement
}

}  // namespace
