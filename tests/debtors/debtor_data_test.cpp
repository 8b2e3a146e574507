// Which sales the command collects, and the initial value of each debtor field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebtorStatement.h"
#include "debtors/DebtorData.h"
#include "import/ImportFixture.h"

namespace {

using Rows = std::vector<std::int32_t>;

// The field names of the header, then two sales; the second row is cut off after "Name".
const StatementTable kStatement = {
    {"Name", "Von E-Mail-Adresse", "Firma", "Telefonnummer der Kontaktperson"},
    {"Max Muster", "max@example.de", "Muster GmbH", "+49 1"},
    {"Erika Beispiel"},
};

// The value is looked up in two steps. The map is searched first for a pair of field and statement
// column; only a field that the map does not name is then searched in the pairs of the defaults.
// If neither names it, the result is empty.
TEST(DebtorFieldValue, MapPairsThenDefaults) {
  struct Case {
    const char* name;
    std::string map, defaults;
    std::string field;
    // Counts from 0 below the header, so data row 0 is the second row of the table.
    int dataRow;
    std::string expected;
  };
  const std::string defaultMap(settings::kDefaultDebtorFieldMap);
  const std::string defaultValues(settings::kDefaultDebtorDefaults);
  // The star of "Bezeichnung*" does not take part in the comparison, and only the first element of
  // each pair is compared with the field. With the map "E-Mail|E-Mail-Adresse" the field is found
  // but its column is missing from the header: the result is empty, and the default "keine" is not
  // used. In "Name|Name|Telefon" the last element has no partner and is ignored, so there the
  // default "0800" applies.
  const Case cases[] = {
      {"default map, designation column", defaultMap, defaultValues, "Bezeichnung*", 0,
       "Max Muster"},
      {"default map, e-mail", defaultMap, defaultValues, "E-Mail", 0, "max@example.de"},
      {"default value", defaultMap, defaultValues, "Skonto in %", 0, "2,00"},
      {"field named nowhere", defaultMap, defaultValues, "Kundennummer", 0, ""},
      {"first pair wins", "Bezeichnung|Name|Bezeichnung|Firma", "", "Bezeichnung*", 0,
       "Max Muster"},
      {"lower-case map element", "bezeichnung|Firma", "", "Bezeichnung*", 0, "Muster GmbH"},
      {"upper-case field name", "E-MAIL|Von E-Mail-Adresse", "", "e-mail", 0, "max@example.de"},
      {"mapped column missing beats a default", "E-Mail|E-Mail-Adresse", "E-Mail|keine", "E-Mail",
       0, ""},
      {"odd map: last element has no partner", "Name|Name|Telefon", "Telefon|0800", "Telefon", 0,
       "0800"},
      {"odd map, no default", "Name|Name|Telefon", "", "Telefon", 0, ""},
      {"empty map: defaults still apply", "", defaultValues, "Ziel in Tagen", 0, "14"},
      {"empty map: no statement values", "", defaultValues, "Bezeichnung*", 0, ""},
      {"default taken unchanged", "", "Notizen| aus PayPal ", "Notizen", 0, " aus PayPal "},
      {"partner names the field, not the column", "Name|Telefon", "", "Telefon", 0, ""},
      {"a row shorter than the header", defaultMap, defaultValues, "E-Mail", 1, ""},
      {"a data row the statement lacks", defaultMap, defaultValues, "Bezeichnung*", 5, ""},
      {"only A-Z fold beside an umlaut", "STRAßE UND HAUSNUMMER|Name", "", "Straße und Hausnummer",
       0, "Max Muster"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebtorData data;
    data.fieldMap = SplitFields(c.map, '|');
    data.defaults = SplitFields(c.defaults, '|');
    EXPECT_EQ(DebtorFieldValue(data, kStatement, c.field, c.dataRow), c.expected);
  }
}

class CollectDebtorDataTest : public ImportFixture {};

TEST_F(CollectDebtorDataTest, ActivePassingSalesInTableOrder) {
  Load(kDebtorStatement);
  // Two sales of the same buyer are two proposals.
  EXPECT_EQ(dlg->CollectDebtorData().salesRows, (Rows{0, 2, 3}));

  // Clearing "Aktiv" takes the sale out, and the second click brings it back for the steps below,
  // which build on each other.
  ClickActive(2);
  EXPECT_EQ(dlg->CollectDebtorData().salesRows, (Rows{0, 3}));
  ClickActive(2);

  // A sale that fails the row check, with the check's mark on its cells.
  Enter(3, col::kCredit, "");
  EXPECT_EQ(dlg->CollectDebtorData().salesRows, (Rows{0, 2}));
  EXPECT_FALSE(Tip(3, col::kOk).empty());

  // The case is compared without regard to A-Z case; any other case is passed over.
  Enter(0, col::kCase, "VERKAUF");
  Enter(2, col::kCase, "Kauf");
  // Row 0 remains alone: row 2 is now a purchase, and row 3 still lacks its credit account from
  // the step before.
  EXPECT_EQ(dlg->CollectDebtorData().salesRows, (Rows{0}));
}

TEST_F(CollectDebtorDataTest, StatementWithoutSalesCollectsNone) {
  // The text is cut before the first date, which leaves the byte order mark and the header line.
  Load(kDebtorStatement.substr(0, kDebtorStatement.find("05.03.2012")));
  EXPECT_TRUE(dlg->CollectDebtorData().salesRows.empty());
}

TEST_F(CollectDebtorDataTest, SettingsAreReadAtEveryCommand) {
  Load(kDebtorStatement);
  DebtorData first = dlg->CollectDebtorData();
  EXPECT_EQ(first.fieldMap, SplitFields(settings::kDefaultDebtorFieldMap, '|'));
  EXPECT_EQ(first.defaults, SplitFields(settings::kDefaultDebtorDefaults, '|'));

  SetSetting(settings::kDebtorFieldMap, "");
  // The quotes protect the separator: "a|b" stays one element, and the quotes themselves are
  // dropped.
  SetSetting(settings::kDebtorDefaults, "Einzug|1|\"Notizen\"|\"a|b\"");
  DebtorData second = dlg->CollectDebtorData();
  // An empty setting gives no elements at all, not one empty element.
  EXPECT_TRUE(second.fieldMap.empty());
  EXPECT_EQ(second.defaults, (CMyStringArray{"Einzug", "1", "Notizen", "a|b"}));
}

}  // namespace
