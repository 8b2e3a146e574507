#include <gtest/gtest.h>

#include <fstream>

#include "ImportFixture.h"
#include "support/Entry.h"

namespace {

class CaseDetectionTest : public ImportFixture {
 protected:
  // One statement row per (Art, Status, Brutto, Gebühr).
  struct Row {
    std::string art, status, gross, fee;
  };
  void LoadRows(const std::vector<Row>& rows) {
    std::string text = kHeader;
    for (const Row& row : rows) {
      text += "01.01.2012,N,\"" + row.art + "\",\"" + row.status + "\",\"" + row.gross + "\",\"" +
              row.fee + "\",T\n";
    }
    Load(Utf8File(text));
  }
  void RemoveSetting(std::string_view key) {
    // The settings file without the line of key, as if the user deleted it.
    std::ifstream in(dlg->Settings().Path());
    std::string text, line;
    while (std::getline(in, line)) {
      if (!line.starts_with(std::string(key) + "=")) text += line + "\n";
    }
    WriteFile(dlg->Settings().Path(), text);
  }
};

TEST_F(CaseDetectionTest, DefaultCriteriaExample) {
  LoadRows({{"Zahlung gesendet", "Abgeschlossen", "-12,90", "0,00"},
            {"Website-Zahlung", "Abgeschlossen", "-12,90", "0,00"},
            {"Einzahlungen vom Bankkonto", "Abgeschlossen", "50,00", "0,00"},
            {"Abbuchung auf Bankkonto", "Abgeschlossen", "-50,00", "0,00"},
            {"Website-Zahlung", "Abgeschlossen", "100,00", "-2,25"},
            {"Zahlung gesendet", "Nicht-Abgeschlossen", "-12,90", "0,00"}});
  EXPECT_EQ(dlg->DetectCase(0), "Kauf");
  EXPECT_EQ(dlg->DetectCase(1), "ignorieren");  // "Zahlung" after a hyphen
  EXPECT_EQ(dlg->DetectCase(2), "Umbuchung (ein)");
  EXPECT_EQ(dlg->DetectCase(3), "Umbuchung (aus)");
  EXPECT_EQ(dlg->DetectCase(4), "Verkauf");
  EXPECT_EQ(dlg->DetectCase(5), "ignorieren");  // second pair fails on the hyphen
  // The fill wrote the same cases.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Text(row, col::kCase), dlg->DetectCase(row));
}

TEST_F(CaseDetectionTest, WordStartRule) {
  struct Case {
    const char* art;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Zahlung", "Kauf"},
      {"Zahlung gesendet", "Kauf"},
      {"Allgemeine Zahlung", "Kauf"},
      {"Website-Zahlung", "ignorieren"},
      {"Handyzahlung", "ignorieren"},
      {"Website-Zahlung Zahlung", "ignorieren"},  // the first occurrence decides
  };
  std::vector<Row> rows;
  for (const Case& c : cases) rows.push_back({c.art, "", "-1,00", ""});
  LoadRows(rows);
  SetSetting(settings::kCasePurchase, "Art|Zahlung");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(dlg->DetectCase(static_cast<int>(i)), cases[i].expected) << cases[i].art;
  }
}

TEST_F(CaseDetectionTest, FirstCaseWithoutCriteriaTakesEveryRowItsAmountsFit) {
  LoadRows({{"Abbuchung", "Abgeschlossen", "0,00", "0,00"},  // gross zero counts as plus
            {"Website-Zahlung", "Abgeschlossen", "3,00", ""},
            {"Zahlung", "Abgeschlossen", "-3,00", ""},  // amounts do not fit
            {"Website-Zahlung", "Abgeschlossen", "10,00", "-0,35"}});
  for (const char* value : {"", "UEinNot"}) {
    SCOPED_TRACE(value);
    SetSetting(settings::kCaseTransferIn, value);
    EXPECT_EQ(dlg->DetectCase(0), "Umbuchung (ein)");
    EXPECT_EQ(dlg->DetectCase(1), "Umbuchung (ein)");
    EXPECT_EQ(dlg->DetectCase(2), "Kauf");
    EXPECT_EQ(dlg->DetectCase(3), "Verkauf");
  }
  // A missing key reads as its marker: the same.
  RemoveSetting(settings::kCaseTransferIn);
  EXPECT_EQ(dlg->DetectCase(1), "Umbuchung (ein)");
  // The marker of another case is an ordinary list there, and letter case counts.
  SetSetting(settings::kCaseTransferIn, "ueinnot");
  EXPECT_EQ(dlg->DetectCase(1), "ignorieren");
}

TEST_F(CaseDetectionTest, OnlyTheFirstCaseWithoutCriteriaIsEverYielded) {
  LoadRows({{"Abbuchung auf Bankkonto", "Abgeschlossen", "-50,00", ""},
            {"Einzahlungen", "Abgeschlossen", "50,00", ""}});
  SetSetting(settings::kCaseTransferIn, "");
  SetSetting(settings::kCaseTransferOut, "");
  EXPECT_EQ(dlg->DetectCase(0), "ignorieren");
  EXPECT_EQ(dlg->DetectCase(1), "Umbuchung (ein)");
}

TEST_F(CaseDetectionTest, ListShapes) {
  LoadRows({{"Zahlung gesendet", "Abgeschlossen", "-5,00", ""},
            {"Zahlung gesendet", "Ausstehend", "-5,00", ""},
            {"Zahlung|Bar", "", "-5,00", ""}});
  struct Case {
    const char* list;
    int row;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Art|Zahlung|Status", 1, "Kauf"},         // the odd part is ignored
      {"Art||Status|Abgeschlossen", 0, "Kauf"},  // an empty text matches
      {"Art|Zahlung|Status|Abgeschlossen", 1, "ignorieren"},
      {"Art", 0, "ignorieren"},           // criteria, but not one pair
      {"Fehlt||Art|Zahlung", 0, "Kauf"},  // a missing column's empty value, empty text
      {"Fehlt|", 0, "ignorieren"},        // a "|" at the end adds no empty text: no pair
      {"Fehlt|x", 0, "ignorieren"},
      {"Art|\"Zahlung|Bar\"", 2, "Kauf"},  // a quoted part may hold "|"
      {"Art|\"Zahlung|Bar\"", 0, "ignorieren"},
  };
  for (const Case& c : cases) {
    SetSetting(settings::kCasePurchase, c.list);
    EXPECT_EQ(dlg->DetectCase(c.row), c.expected) << c.list << " row " << c.row;
  }
}

TEST_F(CaseDetectionTest, FeeOfEitherSignCountsAsNonZero) {
  LoadRows({{"X", "Abgeschlossen", "10,00", "-0,35"}, {"X", "Abgeschlossen", "10,00", "0,35"}});
  EXPECT_EQ(dlg->DetectCase(0), "Verkauf");
  EXPECT_EQ(dlg->DetectCase(1), "Verkauf");
  EXPECT_EQ(dlg->DefaultFeeAccount(0), "4970");
}

TEST_F(CaseDetectionTest, RejectedCaseLeavesLaterCasesOpen) {
  // Fits "Umbuchung (aus)" by amounts and its first pair, misses the second; "Kauf" takes it.
  LoadRows({{"Zahlung Abbuchung", "Offen", "-5,00", ""}});
  SetSetting(settings::kCasePurchase, "Art|Zahlung");
  EXPECT_EQ(dlg->DetectCase(0), "Kauf");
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
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(dlg->DefaultDebitAccount(row), Entry(expected, row).debit) << row;
    EXPECT_EQ(dlg->DefaultCreditAccount(row), Entry(expected, row).credit) << row;
    EXPECT_EQ(dlg->DefaultFeeAccount(row), Entry(expected, row).fee) << row;
    EXPECT_EQ(Text(row, col::kDebit), Entry(expected, row).debit) << row;
    EXPECT_EQ(Text(row, col::kCredit), Entry(expected, row).credit) << row;
    EXPECT_EQ(Text(row, col::kFeeAccount), Entry(expected, row).fee) << row;
  }
  fields.paypal = "1200";
  fields.transit = "";
  EXPECT_EQ(dlg->DefaultDebitAccount(0), "1200");
  EXPECT_EQ(dlg->DefaultCreditAccount(0), "");
  EXPECT_EQ(Text(0, col::kDebit), "1210");  // rows in the table keep theirs until renewed
}

TEST_F(CaseDetectionTest, CaseComesFromTheStatementNotTheTable) {
  LoadRows({{"Zahlung", "Abgeschlossen", "-5,00", ""}});
  Enter(0, col::kCase, "Verkauf");
  Enter(0, col::kGross, "");
  EXPECT_EQ(dlg->DetectCase(0), "Kauf");
}

}  // namespace
