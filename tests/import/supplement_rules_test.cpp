// The supplementary rules on the accounts of purchases and sales, on a rule list, statement and
// settings held in memory; the window's operations on the rules file and the table at the end.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "InMemoryImport.h"
#include "import/CaseKind.h"
#include "import/SupplementRules.h"

namespace {

const std::string kPurchaseKind(CaseText(CaseKind::Purchase));
const std::string kSaleKind(CaseText(CaseKind::Sale));

// Row 0 a purchase, row 1 a sale, with these names in their booking texts.
StatementTable PurchaseAndSale(const std::string& purchaseName, const std::string& saleName) {
  return MakeStatement(
      {"Datum", "Name", "Art", "Status", "Brutto", "Gebühr", "Transaktionscode"},
      {{"01.01.2012", purchaseName, "Zahlung", "Abgeschlossen", "-5,00", "", "T1"},
       {"01.01.2012", saleName, "Website-Zahlung", "Abgeschlossen", "10,00", "-0,35", "T2"}});
}

// The default debit of row 0 and credit of row 1, as detection and the rules give them.
struct RuledAccounts {
  std::string purchaseDebit, saleCredit;
};
RuledAccounts Accounts(const StatementTable& statement, const std::vector<std::string>& rules) {
  const ImportContext context(statement, FirstStartSettings(), rules, kStartAccounts);
  const CaseKind purchase = context.DetectCase(0), sale = context.DetectCase(1);
  EXPECT_EQ(purchase, CaseKind::Purchase);
  EXPECT_EQ(sale, CaseKind::Sale);
  return {context.DefaultDebitAccount(purchase, context.Amounts(0), context.BookingText(0)),
          context.DefaultCreditAccount(sale, context.Amounts(1), context.BookingText(1))};
}

TEST(SupplementRulesTest, DefaultRules) {
  const SupplementRules rules(kFirstStartRules);
  EXPECT_EQ(rules.ApplyPurchaseRules("irgendwas"), "3400");
  EXPECT_EQ(rules.ApplySalesRules("irgendwas"), "8400");
  EXPECT_EQ(rules.LookupRule(kPurchaseKind, "Zahlung Lampen T1 "), 1);
  EXPECT_EQ(rules.LookupRule(kSaleKind, "Website-Zahlung Kunde T2 "), 2);
  const RuledAccounts accounts = Accounts(PurchaseAndSale("Lampen", "Kunde"), kFirstStartRules);
  EXPECT_EQ(accounts.purchaseDebit, "3400");
  EXPECT_EQ(accounts.saleCredit, "8400");
}

TEST(SupplementRulesTest, TextRuleBeforeCatchAll) {
  const std::vector<std::string> entries = {"01|kauf|3400|Leuchtmittel", "02|kauf|4980|"};
  const SupplementRules rules(entries);
  EXPECT_EQ(rules.LookupRule(kPurchaseKind, "Zahlung LEUCHTMITTEL Fuchs T1 "), 1);
  EXPECT_EQ(rules.ApplyPurchaseRules("Kabel"), "4980");
  EXPECT_EQ(rules.LookupRule(kPurchaseKind, "Kabel"), 2);
  EXPECT_EQ(rules.LookupRule(kSaleKind, "Kunde"), 0);  // no sales rule
  const RuledAccounts accounts = Accounts(PurchaseAndSale("LEUCHTMITTEL Fuchs", "Kunde"), entries);
  EXPECT_EQ(accounts.purchaseDebit, "3400");
  EXPECT_EQ(accounts.saleCredit, "");
}

TEST(SupplementRulesTest, NoApplyingRule) {
  const std::vector<std::string> entries = {"01|verkauf|8400|", "02|kauf|3400|Leuchtmittel"};
  const SupplementRules rules(entries);
  EXPECT_EQ(rules.LookupRule(kPurchaseKind, "Zahlung Kabel T1 "), 0);
  EXPECT_EQ(rules.LookupRule(kSaleKind, "Website-Zahlung Kunde T2 "), 1);
  EXPECT_EQ(Accounts(PurchaseAndSale("Kabel", "Kunde"), entries).purchaseDebit, "");
}

TEST(SupplementRulesTest, TextComparison) {
  struct Case {
    const char* rule;
    const char* bookingText;
    const char* account;
  };
  const std::vector<Case> cases = {
      {"01|kauf|3400|öl", "Speiseöl", "3400"},
      {"01|kauf|3400|öl", "ÖL und Essig", ""},          // only A-Z fold
      {"01|kauf|3400|Mittel", "Leuchtmittel", "3400"},  // anywhere, no word start
      {"01|kauf|3400|", "", "3400"},                    // empty text applies to all
      {"01|kauf|3400", "kauf", ""},                     // no text part: never
      {"01|kauf| 3400 |", "x", " 3400 "},               // account kept with its blanks
      {"01|kauf|\"34|00\"|x", "x", "34|00"},            // quoted part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SupplementRules({c.rule}).ApplyPurchaseRules(c.bookingText), c.account)
        << c.rule << " on " << c.bookingText;
  }
}

TEST(SupplementRulesTest, KindsAsEachOperationSeesThem) {
  // A capital V is still a sales rule for all three operations.
  const SupplementRules capital({"01|Verkauf|8401|"});
  EXPECT_EQ(capital.ApplySalesRules("x"), "8401");
  EXPECT_EQ(capital.ApplyPurchaseRules("x"), "");
  EXPECT_EQ(capital.LookupRule(kSaleKind, "x"), 1);
  // Any other kind serves purchases and sales alike, and the lookup never reports it for them.
  const SupplementRules other({"01|einkauf|3401|"});
  EXPECT_EQ(other.ApplyPurchaseRules("x"), "3401");
  EXPECT_EQ(other.ApplySalesRules("x"), "3401");
  EXPECT_EQ(other.LookupRule(kPurchaseKind, "x"), 0);
  EXPECT_EQ(other.LookupRule(kSaleKind, "x"), 0);
  // A rule named after a case without rules is of another kind: both take it, and only a row
  // whose "Fallart" names that case finds it.
  const std::string transfer(CaseText(CaseKind::TransferIn));
  const SupplementRules named({"01|" + transfer + "|3402|"});
  EXPECT_EQ(named.ApplyPurchaseRules("x"), "3402");
  EXPECT_EQ(named.ApplySalesRules("x"), "3402");
  EXPECT_EQ(named.LookupRule(kPurchaseKind, "x"), 0);
  EXPECT_EQ(named.LookupRule(transfer, "x"), 1);
}

// The window's operations: the rules file as it is at the call, the table's cells as they stand.
class SupplementRulesWindowTest : public ImportFixture {
 protected:
  void LoadPurchaseAndSale(const std::string& purchaseName, const std::string& saleName) {
    Load(Utf8File(std::string(kHeader) + "01.01.2012,\"" + purchaseName +
                  "\",Zahlung,Abgeschlossen,\"-5,00\",,T1\n" + "01.01.2012,\"" + saleName +
                  "\",Website-Zahlung,Abgeschlossen,\"10,00\",\"-0,35\",T2\n"));
  }
};

TEST_F(SupplementRulesWindowTest, LookupFollowsTheEditedTextAndTheCaseCell) {
  WriteRules({"1=kauf|3400|Leuchtmittel", "2=kauf|4980|"});
  LoadPurchaseAndSale("LEUCHTMITTEL Fuchs", "Kunde");
  EXPECT_EQ(Text(0, col::kDebit), "3400");
  EXPECT_EQ(dlg->LookupRule(0), 1);
  Table().EndEdit(0, col::kText, "Kabel");  // the text cell is editable in an active row
  EXPECT_EQ(dlg->LookupRule(0), 2);         // the lookup reads the edited text
  Enter(0, col::kCase, "Verkauf");
  EXPECT_EQ(dlg->LookupRule(0), 0);  // and the case the row names
  EXPECT_EQ(dlg->ApplyPurchaseRules("Kabel"), "4980");
}

TEST_F(SupplementRulesWindowTest, RuleHundredComesAfterNineAndBeforeTen) {
  std::vector<std::string> lines;
  for (int number = 1; number <= 100; ++number) {
    std::string text = number == 10 || number == 100 ? "x" : "nie" + std::to_string(number);
    lines.push_back(std::to_string(number) + "=kauf|" + std::to_string(number) + "|" + text);
  }
  WriteRules(lines);
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "100");
}

TEST_F(SupplementRulesWindowTest, GapEndsTheRules) {
  WriteRules({"1=kauf|3400|nie", "2=kauf|3401|nie", "4=kauf|3402|"});
  EXPECT_EQ(dlg->ApplyPurchaseRules("x"), "");
}

}  // namespace
