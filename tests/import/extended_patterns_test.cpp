// The extended form of the case patterns, which the settings switch on: alternatives, exact and
// negated texts, empty fields and amount conditions; and the accounts the cases then propose.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "InMemoryImport.h"
#include "config/IniFile.h"
#include "import/ImportColumns.h"
#include "support/TempFolder.h"

namespace {

// No known layout: no preset is offered.
constexpr const char* kExtendedHeader =
    "Datum,Kunde,Typ,Status,Währung,Brutto,Gebühr,Hinweis,Transaktionscode\n";

struct PatternRow {
  std::string type, status, currency, gross, fee, note;
};

// Detection on the statement and settings in memory.
class ExtendedDetectionTest : public ::testing::Test {
 protected:
  void LoadRows(const std::vector<PatternRow>& rows) {
    std::vector<std::vector<std::string>> fields;
    int code = 0;
    for (const PatternRow& row : rows) {
      fields.push_back({"01.03.2025", "Kim Berger", row.type, row.status, row.currency, row.gross,
                        row.fee, row.note, "C" + std::to_string(++code)});
    }
    statement = MakeStatement({"Datum", "Kunde", "Typ", "Status", "Währung", "Brutto", "Gebühr",
                               "Hinweis", "Transaktionscode"},
                              fields);
  }
  // Only the purchase pattern speaks; the other three never match.
  void PurchasePattern(std::string_view value) {
    SetCaseList(settings, settings::kCaseTransferIn, "Typ|=nie");
    SetCaseList(settings, settings::kCaseTransferOut, "Typ|=nie");
    SetCaseList(settings, settings::kCaseSale, "Typ|=nie");
    SetCaseList(settings, settings::kCasePurchase, value);
  }
  CaseKind Detect(int row) const {
    return ImportContext(statement, settings, kFirstStartRules, kStartAccounts).DetectCase(row);
  }

  StatementTable statement;
  UserSettings settings = FirstStartSettings();
};

TEST_F(ExtendedDetectionTest, ConditionForms) {
  LoadRows({
      {"Website-Zahlung", "Abgeschlossen", "EUR", "-5,00", "", ""},    // 0
      {"Handyzahlung", "Abgeschlossen", "EUR", "-5,00", "", "Miete"},  // 1
      {"Allgemeine Zahlung", "Ausstehend", "EUR", "-5,00", "", ""},    // 2
      {"Website-Zahlung", "Abgeschlossen", "USD", "-5,00", "", ""},    // 3
      {"Zahlung", "Abgeschlossen", "EUR", "5,00", "", ""},             // 4: gross plus
      {"Zahlung", "Abgeschlossen", "EUR", "-5,00", "-0,20", ""},       // 5: with a fee
  });
  settings.extendedCasePatterns = true;
  struct Case {
    const char* pattern;
    const char* expected;  // the cases of rows 0 to 5, one letter each: K purchase, i ignored
  };
  const Case cases[] = {
      {"Typ|=Website-Zahlung;Handyzahlung", "KKiKii"},    // one of these types exactly
      {"Typ|=Zahlung", "iiiiii"},                         // exactly: row 4 has the sign of a sale
      {"Typ|Zahlung", "iiKiii"},                          // the plain form: word start
      {"Typ|!=Website-Zahlung", "iKKiii"},                // not exactly this
      {"Typ|!Allgemeine;Handy", "KiiKii"},                // neither word start
      {"Hinweis|=", "KiKKii"},                            // the field is empty
      {"Hinweis|!=", "iKiiii"},                           // the field holds something
      {"Währung|=EUR|Status|=Abgeschlossen", "KKiiii"},   // every pair must match
      {"Typ|=Handyzahlung|oder|Währung|=USD", "iKiKii"},  // either alternative
      {"Typ|=Zahlung|(Brutto)|plus", "iiiiKi"},           // the amounts it names
      {"Typ|=Zahlung|(Gebühr)|nicht 0", "iiiiiK"},
      {"Typ|=Zahlung|(Brutto)|beliebig|(Gebühr)|beliebig", "iiiiKK"},
      {"Typ|=Zahlung|(Brutto)|mehr", "iiiiii"},  // an amount word it does not know: never
      {"(Gebühr)|0", "KKKKii"},                  // amounts alone are a pattern
      {"oder|Typ", "iiiiii"},                    // no complete pair: never
      {"Fehlt|=", "KKKKii"},                     // a missing column reads as empty
      {"Typ|\"=A;B|C\"|oder|Typ|=Handyzahlung", "iKiiii"},  // quotes keep "|" in a text
  };
  for (const Case& c : cases) {
    PurchasePattern(c.pattern);
    std::string got;
    for (int row = 0; row < 6; ++row) {
      const CaseKind kind = Detect(row);
      got += kind == CaseKind::Purchase ? 'K' : kind == CaseKind::Ignore ? 'i' : '?';
    }
    EXPECT_EQ(got, c.expected) << c.pattern;
  }
}

// The switch as the settings file holds it: only "ja", A-Z case aside, turns the form on.
TEST(ExtendedPatternsSwitchTest, OnlyJaSwitchesTheExtendedFormOn) {
  struct Case {
    const char* value;
    bool extended;
  };
  for (const Case c : {Case{"", false}, Case{"nein", false}, Case{"1", false}, Case{"jaa", false},
                       Case{"ja", true}, Case{"JA", true}}) {
    TempFolder folder;
    const SettingsFile file(folder / "settings.ini");
    ASSERT_TRUE(WriteIniString(file.Path(), settings::kUserSection, settings::kExtendedCasePatterns,
                               c.value));
    EXPECT_EQ(file.ReadUserSettings().extendedCasePatterns, c.extended) << c.value;
  }
}

TEST_F(ExtendedDetectionTest, WithoutTheSwitchEveryValueKeepsItsPlainMeaning) {
  LoadRows({{"=Website-Zahlung", "Abgeschlossen", "EUR", "-5,00", "", ""},
            {"Website-Zahlung", "Abgeschlossen", "EUR", "-5,00", "", ""}});
  settings.extendedCasePatterns = false;
  PurchasePattern("Typ|=Website-Zahlung");
  EXPECT_EQ(Detect(0), CaseKind::Purchase);  // the text "=Website-Zahlung" at the start
  EXPECT_EQ(Detect(1), CaseKind::Ignore);
  PurchasePattern("Typ|Website-Zahlung|oder|x");  // "oder" is a column name here
  EXPECT_EQ(Detect(1), CaseKind::Ignore);
  settings.extendedCasePatterns = true;
  PurchasePattern("Typ|=Website-Zahlung");
  EXPECT_EQ(Detect(0), CaseKind::Ignore);
  EXPECT_EQ(Detect(1), CaseKind::Purchase);
}

// The window, its renewal buttons and its marks, on a statement file and the settings file.
class ExtendedPatternsTest : public ImportFixture {
 protected:
  void LoadRows(const std::vector<PatternRow>& rows) {
    std::string text = kExtendedHeader;
    int code = 0;
    for (const PatternRow& row : rows) {
      text += "01.03.2025,Kim Berger,\"" + row.type + "\",\"" + row.status + "\",\"" +
              row.currency + "\",\"" + row.gross + "\",\"" + row.fee + "\",\"" + row.note + "\",C" +
              std::to_string(++code) + "\n";
    }
    Load(Utf8File(text));
  }
};

// The three bookings the plain form cannot give, by settings alone, with the row check passing.
TEST_F(ExtendedPatternsTest, ReceiptsWithoutFeeAndRefundsAreBookedWhereTheirMoneyBelongs) {
  LoadRows({
      {"Handyzahlung", "Abgeschlossen", "EUR", "25,00", "0,00", ""},      // friends' tariff
      {"Rückzahlung", "Abgeschlossen", "EUR", "199,90", "", ""},          // a purchase refunded
      {"Rückzahlung", "Abgeschlossen", "EUR", "-49,90", "1,29", ""},      // a sale refunded
      {"Rückzahlung", "Abgeschlossen", "EUR", "-10,00", "", ""},          // ... without a fee
      {"Website-Zahlung", "Abgeschlossen", "EUR", "49,90", "-1,29", ""},  // an ordinary sale
      {"Website-Zahlung", "Abgeschlossen", "EUR", "-12,00", "", ""},      // an ordinary purchase
  });
  SetSetting(settings::kExtendedCasePatterns, "ja");
  SetSetting(settings::kCaseTransferIn, "Typ|=Bankgutschrift auf PayPal-Konto");
  SetSetting(settings::kCaseTransferOut, "Typ|=Allgemeine Abbuchung");
  SetSetting(settings::kCasePurchase,
             "Typ|=Website-Zahlung;Handyzahlung|oder|Typ|=Rückzahlung|(Brutto)|plus");
  SetSetting(settings::kCaseSale,
             "Typ|=Website-Zahlung;Handyzahlung|(Gebühr)|beliebig|oder|Typ|=Rückzahlung|(Brutto)|"
             "minus|(Gebühr)|beliebig");
  dlg->OnRenewCases();
  dlg->OnRenewAccounts();
  struct Expected {
    const char* why;
    const char* ok;  // the "Ok?" cell: ">" and the rule's number when the row passes
    const char* kind;
    const char* debit;
    const char* credit;
    const char* feeAccount;
  };
  const Expected expected[] = {
      {"receipt without a fee: revenue, no fee line", ">02", "Verkauf", "1210", "8400", ""},
      {"refund received: back to the purchase account", ">01", "Kauf", "1210", "3400", ""},
      {"sale refunded: against the sales account, fee back", ">02", "Verkauf", "8400", "1210",
       "4970"},
      {"sale refunded without a fee", ">02", "Verkauf", "8400", "1210", ""},
      {"ordinary sale", ">02", "Verkauf", "1210", "8400", "4970"},
      {"ordinary purchase", ">01", "Kauf", "3400", "1210", ""},
  };
  for (int row = 0; row < 6; ++row) {
    const Expected& want = expected[row];
    SCOPED_TRACE(want.why);
    EXPECT_EQ(Text(row, col::kCase), want.kind);
    EXPECT_EQ(Text(row, col::kDebit), want.debit);
    EXPECT_EQ(Text(row, col::kCredit), want.credit);
    EXPECT_EQ(Text(row, col::kFeeAccount), want.feeAccount);
    EXPECT_EQ(Text(row, col::kOk), want.ok);
  }
  // The rule's account is the one the note names: the credit of a refund received.
  EXPECT_NE(Tip(1, col::kOk).find("Habenkonto"), std::string::npos) << Tip(1, col::kOk);
  EXPECT_NE(Tip(2, col::kOk).find("Sollkonto"), std::string::npos) << Tip(2, col::kOk);
}

}  // namespace
