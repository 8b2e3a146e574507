#include <gtest/gtest.h>

#include "ImportFixture.h"

namespace {

class SupplementRulesTest : public ImportFixture {
 protected:
  // Row 0 a purchase, row 1 a sale, with these names in their booking texts.
  void LoadPurchaseAndSale(const std::string& purchaseName, const std::string& saleName) {
    Load(Utf8File(std::string(kHeader) + "01.01.2012,\"" + purchaseName +
                  "\",Zahlung,Abgeschlossen,\"-5,00\",,T1\n" + "01.01.2012,\"" + saleName +
                  "\",Website-Zahlung,Abgeschlossen,\"10,00\",\"-0,35\",T2\n"));
  }
};

TEST_F(SupplementRulesTest, DefaultRules) {
  LoadPurchaseAndSale("Lampen", "Kunde");
  EXPECT_EQ(dlg->ApplyPurchaseRules("irgendwas"), "3400");
  EXPECT_EQ(dlg->ApplySalesRules("irgendwas"), "8400");
  EXPECT_EQ(dlg->LookupRule(0), 1);
  EXPECT_EQ(dlg->LookupRule(1), 2);
  EXPECT_EQ(Text(0, col::kDebit), "3400");
  EXPECT_EQ(Text(1, col::kCredit), "8400");
}

TEST_F(SupplementRulesTest, TextRuleBeforeCatchAll) {
  WriteRules({"1=kauf|3400|Leuchtmittel", "2=kauf|4980|"});
  LoadPurchaseAndSale("LEUCHTMITTEL Fuchs", "Kunde");
  EXPECT_EQ(Text(0, col::kDebit), "3400");
  EXPECT_EQ(dlg->LookupRule(0), 1);
  EXPECT_EQ(dlg->ApplyPurchaseRules("Kabel"), "4980");
  Table().EndEdit(0, col::kText, "Kabel");  // the text cell is editable in an active row
  EXPECT_EQ(dlg->LookupRule(0), 2);         // the lookup reads the edited text
  EXPECT_EQ(dlg->LookupRule(1), 0);         // no sales rule
  EXPECT_EQ(Text(1, col::kCredit), "");
}

TEST_F(SupplementRulesTest, NoApplyingRule) {
  WriteRules({"1=verkauf|8400|", "2=kauf|3400|Leuchtmittel"});
  LoadPurchaseAndSale("Kabel", "Kunde");
  EXPECT_EQ(Text(0, col::kDebit), "");
  EXPECT_EQ(dlg->LookupRule(0), 0);
  EXPECT_EQ(dlg->LookupRule(1), 1);
}

TEST_F(SupplementRulesTest, TextComparison) {
  struct Case {
    const char* rule;
    const char* bookingText;
    const char* account;
  };
  const std::vector<Case> cases = {
      {"1=kauf|3400|öl", "Speiseöl", "3400"},
      {"1=kauf|3400|öl", "ÖL und Essig", ""},          // only A-Z fold
      {"1=kauf|3400|Mittel", "Leuchtmittel", "3400"},  // anywhere, no word start
      {"1=kauf|3400|", "", "3400"},                    // empty text applies to all
      {"1=kauf|3400", "kauf", ""},                     // no text part: never
      {"1=kauf| 3400 |", "x", " 3400 "},               // account kept with its blanks
      {"1=kauf|\"34|00\"|x", "x", "34|00"},            // quoted part
  };
  for (const Case& c : cases) {
    WriteRules({c.rule});
    EXPECT_EQ(dlg->ApplyPurchaseRules(c.bookingText), c.account)
        << c.rule << " on " << c.bookingText;
  }
}

TEST_F(SupplementRulesTest, KindsAsEachOperationSeesThem) {
  LoadPurchaseAndSale("Lampen", "Kunde");
  // A capital V is still a sales rule for all three operations.
  WriteRules({"1=Verkauf|8401|"});
  EXPECT_EQ(dlg->ApplySalesRules("x"), "8401");
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "");
  EXPECT_EQ(dlg->LookupRule(1), 1);
  // Any other kind serves purchases and sales alike, and the lookup never reports it.
  WriteRules({"1=einkauf|3401|"});
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "3401");
  EXPECT_EQ(dlg->ApplySalesRules("x"), "3401");
  EXPECT_EQ(dlg->LookupRule(0), 0);
  EXPECT_EQ(dlg->LookupRule(1), 0);
}

TEST_F(SupplementRulesTest, RuleHundredComesAfterNineAndBeforeTen) {
  std::vector<std::string> lines;
  for (int number = 1; number <= 100; ++number) {
    std::string text = number == 10 || number == 100 ? "x" : "nie" + std::to_string(number);
    lines.push_back(std::to_string(number) + "=kauf|" + std::to_string(number) + "|" + text);
  }
  WriteRules(lines);
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "100");
}

TEST_F(SupplementRulesTest, GapEndsTheRules) {
  WriteRules({"1=kauf|3400|nie", "2=kauf|3401|nie", "4=kauf|3402|"});
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "");
}

}  // namespace
