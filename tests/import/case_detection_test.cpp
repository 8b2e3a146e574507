// Case detection and the default accounts, on a statement and settings held in memory.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "InMemoryImport.h"
#include "import/CaseKind.h"
#include "import/ImportContext.h"
#include "support/Entry.h"

namespace {

using Kind = CaseKind;

class CaseDetectionTest : public ::testing::Test {
 protected:
  // One statement row per (Art, Status, Brutto, Gebühr).
  struct Row {
    std::string art, status, gross, fee;
  };
  void LoadRows(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> fields;
    for (const Row& row : rows) {
      fields.push_back({"01.01.2012", "N", row.art, row.status, row.gross, row.fee, "T"});
    }
    statement = MakeStatement(
        {"Datum", "Name", "Art", "Status", "Brutto", "Gebühr", "Transaktionscode"}, fields);
  }
  ImportContext Context() const {
    return ImportContext(statement, settings, kFirstStartRules, accounts);
  }
  CaseKind Detect(int row) const { return Context().DetectCase(row); }

  StatementTable statement;
  UserSettings settings = FirstStartSettings();
  AccountFieldTexts accounts = kStartAccounts;
};

TEST_F(CaseDetectionTest, DefaultCriteriaExample) {
  LoadRows({{"Zahlung gesendet", "Abgeschlossen", "-12,90", "0,00"},
            {"Website-Zahlung", "Abgeschlossen", "-12,90", "0,00"},
            {"Einzahlungen vom Bankkonto", "Abgeschlossen", "50,00", "0,00"},
            {"Abbuchung auf Bankkonto", "Abgeschlossen", "-50,00", "0,00"},
            {"Website-Zahlung", "Abgeschlossen", "100,00", "-2,25"},
            {"Zahlung gesendet", "Nicht-Abgeschlossen", "-12,90", "0,00"}});
  EXPECT_EQ(Detect(0), Kind::Purchase);
  EXPECT_EQ(Detect(1), Kind::Ignore);  // "Zahlung" after a hyphen
  EXPECT_EQ(Detect(2), Kind::TransferIn);
  EXPECT_EQ(Detect(3), Kind::TransferOut);
  EXPECT_EQ(Detect(4), Kind::Sale);
  EXPECT_EQ(Detect(5), Kind::Ignore);  // second pair fails on the hyphen
}

TEST_F(CaseDetectionTest, WordStartRule) {
  struct Case {
    const char* art;
    CaseKind expected;
  };
  const std::vector<Case> cases = {
      {"Zahlung", Kind::Purchase},
      {"Zahlung gesendet", Kind::Purchase},
      {"Allgemeine Zahlung", Kind::Purchase},
      {"Website-Zahlung", Kind::Ignore},
      {"Handyzahlung", Kind::Ignore},
      {"Website-Zahlung Zahlung", Kind::Ignore},  // the first occurrence decides
  };
  std::vector<Row> rows;
  for (const Case& c : cases) rows.push_back({c.art, "", "-1,00", ""});
  LoadRows(rows);
  SetCaseList(settings, settings::kCasePurchase, "Art|Zahlung");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Detect(static_cast<int>(i)), cases[i].expected) << cases[i].art;
  }
}

TEST_F(CaseDetectionTest, FirstCaseWithoutCriteriaTakesEveryRowItsAmountsFit) {
  LoadRows({{"Abbuchung", "Abgeschlossen", "0,00", "0,00"},  // gross zero counts as plus
            {"Website-Zahlung", "Abgeschlossen", "3,00", ""},
            {"Zahlung", "Abgeschlossen", "-3,00", ""},  // amounts do not fit
            {"Website-Zahlung", "Abgeschlossen", "10,00", "-0,35"}});
  for (const char* value : {"", "UEinNot"}) {
    SCOPED_TRACE(value);
    SetCaseList(settings, settings::kCaseTransferIn, value);
    EXPECT_EQ(Detect(0), Kind::TransferIn);
    EXPECT_EQ(Detect(1), Kind::TransferIn);
    EXPECT_EQ(Detect(2), Kind::Purchase);
    EXPECT_EQ(Detect(3), Kind::Sale);
  }
  // Settings without the list at all: the same.
  settings.caseCriteria.erase(std::string(settings::kCaseTransferIn));
  EXPECT_EQ(Detect(1), Kind::TransferIn);
  // The marker of another case is an ordinary list there, and letter case counts.
  SetCaseList(settings, settings::kCaseTransferIn, "ueinnot");
  EXPECT_EQ(Detect(1), Kind::Ignore);
  SetCaseList(settings, settings::kCaseTransferIn, "UAusNot");
  EXPECT_EQ(Detect(1), Kind::Ignore);
}

TEST_F(CaseDetectionTest, OnlyTheFirstCaseWithoutCriteriaIsEverYielded) {
  LoadRows({{"Abbuchung auf Bankkonto", "Abgeschlossen", "-50,00", ""},
            {"Einzahlungen", "Abgeschlossen", "50,00", ""}});
  SetCaseList(settings, settings::kCaseTransferIn, "");
  SetCaseList(settings, settings::kCaseTransferOut, "");
  EXPECT_EQ(Detect(0), Kind::Ignore);
  EXPECT_EQ(Detect(1), Kind::TransferIn);
}

TEST_F(CaseDetectionTest, ListShapes) {
  LoadRows({{"Zahlung gesendet", "Abgeschlossen", "-5,00", ""},
            {"Zahlung gesendet", "Ausstehend", "-5,00", ""},
            {"Zahlung|Bar", "", "-5,00", ""}});
  struct Case {
    const char* list;
    int row;
    CaseKind expected;
  };
  const std::vector<Case> cases = {
      {"Art|Zahlung|Status", 1, Kind::Purchase},         // the odd part is ignored
      {"Art||Status|Abgeschlossen", 0, Kind::Purchase},  // an empty text matches
      {"Art|Zahlung|Status|Abgeschlossen", 1, Kind::Ignore},
      {"Art", 0, Kind::Ignore},                   // criteria, but not one pair
      {"Fehlt||Art|Zahlung", 0, Kind::Purchase},  // a missing column's empty value, empty text
      {"Fehlt|", 0, Kind::Ignore},                // a "|" at the end adds no empty text: no pair
      {"Fehlt|x", 0, Kind::Ignore},
      {"Art|\"Zahlung|Bar\"", 2, Kind::Purchase},  // a quoted part may hold "|"
      {"Art|\"Zahlung|Bar\"", 0, Kind::Ignore},
  };
  for (const Case& c : cases) {
    SetCaseList(settings, settings::kCasePurchase, c.list);
    EXPECT_EQ(Detect(c.row), c.expected) << c.list << " row " << c.row;
  }
}

TEST_F(CaseDetectionTest, FeeOfEitherSignCountsAsNonZero) {
  LoadRows({{"X", "Abgeschlossen", "10,00", "-0,35"}, {"X", "Abgeschlossen", "10,00", "0,35"}});
  EXPECT_EQ(Detect(0), Kind::Sale);
  EXPECT_EQ(Detect(1), Kind::Sale);
  const ImportContext context = Context();
  EXPECT_EQ(context.DefaultFeeAccount(Kind::Sale, context.Amounts(0)), "4970");
}

TEST_F(CaseDetectionTest, RejectedCaseLeavesLaterCasesOpen) {
  // Fits "Umbuchung (aus)" by amounts and its first pair, misses the second; "Kauf" takes it.
  LoadRows({{"Zahlung Abbuchung", "Offen", "-5,00", ""}});
  SetCaseList(settings, settings::kCasePurchase, "Art|Zahlung");
  EXPECT_EQ(Detect(0), Kind::Purchase);
}

TEST_F(CaseDetectionTest, DefaultAccountsFollowCaseAndCurrentFields) {
  LoadRows({{"Einzahlungen", "Abgeschlossen", "50,00", ""},
            {"Abbuchung", "Abgeschlossen", "-50,00", ""},
            {"Zahlung", "Abgeschlossen", "-5,00", ""},
            {"Website-Zahlung", "Abgeschlossen", "10,00", "-0,35"},
            {"Website-Zahlung", "Abgeschlossen", "-5,00", ""}});
  struct Expected {
    const char* debit;
    const char* credit;
    const char* fee;
  };
  const std::vector<Expected> expected = {{"1210", "1360", ""},
                                          {"1360", "1210", ""},
                                          {"3400", "1210", ""},
                                          {"1210", "8400", "4970"},
                                          {"", "", ""}};
  auto debit = [this](int row) {
    const ImportContext context = Context();
    return context.DefaultDebitAccount(context.DetectCase(row), context.Amounts(row),
                                       context.BookingText(row));
  };
  auto credit = [this](int row) {
    const ImportContext context = Context();
    return context.DefaultCreditAccount(context.DetectCase(row), context.Amounts(row),
                                        context.BookingText(row));
  };
  for (int row = 0; row < 5; ++row) {
    const ImportContext context = Context();
    EXPECT_EQ(debit(row), Entry(expected, row).debit) << row;
    EXPECT_EQ(credit(row), Entry(expected, row).credit) << row;
    EXPECT_EQ(context.DefaultFeeAccount(row), Entry(expected, row).fee) << row;
  }
  // The fields' texts of the moment count.
  accounts.paypal = "1200";
  accounts.transit = "";
  EXPECT_EQ(debit(0), "1200");
  EXPECT_EQ(credit(0), "");
}

// The window's operation reads the statement and the settings file, never the rows.
TEST_F(ImportFixture, DetectCaseComesFromTheStatementNotTheTable) {
  Load(Utf8File(std::string(kHeader) + "01.01.2012,N,Zahlung,Abgeschlossen,\"-5,00\",,T\n"));
  Enter(0, col::kCase, "Verkauf");
  Enter(0, col::kGross, "");
  EXPECT_EQ(dlg->DetectCase(0), "Kauf");
  // A settings edit takes effect at the next detection.
  SetSetting(settings::kCasePurchase, "Art|Nie");
  EXPECT_EQ(dlg->DetectCase(0), "ignorieren");
}

}  // namespace
