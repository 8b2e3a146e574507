#include <gtest/gtest.h>

#include "ImportFixture.h"

namespace {

// The cells a check reads, as the user may have left them.
struct Cells {
  std::string debit, credit, feeAccount, gross, fee, text;
};

struct CheckCase {
  const char* name;
  int row;  // 0 transfer in, 1 transfer out, 2 purchase, 3 sale, 4 ignored
  Cells cells;
  bool passes;
  std::string okTip;
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

class RowCheckTest : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    Load(Utf8File(std::string(kHeader) +
                  "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
                  "01.01.2012,Bank,Abbuchung,Abgeschlossen,\"-50,00\",,T1\n"
                  "01.01.2012,Shop,Zahlung,Abgeschlossen,\"-5,00\",,T2\n"
                  "01.01.2012,Kunde,Website-Zahlung,Abgeschlossen,\"10,00\",\"-0,35\",T3\n"
                  "01.01.2012,Shop,Website-Zahlung,Abgeschlossen,\"-5,00\",,T4\n"));
  }
  void Put(int row, const Cells& cells) {
    auto set = [&](int column, const std::string& text) {
      Table().SetItemText(row, column, text, Colour::WindowText(), Colour::Window());
    };
    set(col::kDebit, cells.debit);
    set(col::kCredit, cells.credit);
    set(col::kFeeAccount, cells.feeAccount);
    set(col::kGross, cells.gross);
    set(col::kFee, cells.fee);
    set(col::kText, cells.text);
  }
};

const Cells kTransfer = {"1210", "1360", "", "50,00", "", "Einzahlung"};
const Cells kPurchase = {"3400", "1210", "", "-5,00", "", "Zahlung Shop T2 "};
const Cells kSale = {"1210", "8400", "4970", "10,00", "-0,35", "Verkauf"};

Cells With(Cells cells, std::string Cells::*field, std::string value) {
  cells.*field = std::move(value);
  return cells;
}

class RowCheckSteps : public RowCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RowCheckSteps, ResultAndOkToolTip) {
  const CheckCase& c = GetParam();
  Table().SetItemToolTipText(c.row, col::kOk, "vorher");
  Put(c.row, c.cells);
  EXPECT_EQ(dlg->CheckRow(c.row), c.passes);
  EXPECT_EQ(Tip(c.row, col::kOk), c.okTip);
}

const std::string kDebitNote = "Sollkonto editierbar (Regel: 1=kauf|3400|)";
const std::string kCreditNote = "Habenkonto editierbar (Regel: 2=verkauf|8400|)";

INSTANTIATE_TEST_SUITE_P(
    Steps, RowCheckSteps,
    ::testing::Values(
        CheckCase{"TransferPasses", 0, kTransfer, true, ""},
        CheckCase{"TransferBlankTextIsPresent", 0, With(kTransfer, &Cells::text, " "), true, ""},
        CheckCase{"TransferDebit", 0, With(kTransfer, &Cells::debit, ""), false,
                  "Sollkonto ungültig"},
        CheckCase{"TransferCredit", 1, With(kTransfer, &Cells::credit, "0"), false,
                  "Habenkonto ungültig"},
        CheckCase{"TransferFeeAccount", 1, With(kTransfer, &Cells::feeAccount, "4970"), false,
                  "Gebührenkonto ungültig"},
        CheckCase{"TransferGross", 0, With(kTransfer, &Cells::gross, ""), false, "Brutto ungültig"},
        CheckCase{"TransferGrossWord", 0, With(kTransfer, &Cells::gross, "null"), false,
                  "Brutto ungültig"},
        CheckCase{"TransferFee", 0, With(kTransfer, &Cells::fee, "-0,35"), false,
                  "Gebühr ungültig"},
        CheckCase{"TransferText", 0, With(kTransfer, &Cells::text, ""), false,
                  "Buchungstext fehlt"},
        CheckCase{"LastFailingStepWins", 0,
                  With(With(kTransfer, &Cells::debit, ""), &Cells::text, ""), false,
                  "Buchungstext fehlt"},
        CheckCase{"PurchaseKeepsNote", 2, kPurchase, true, kDebitNote},
        CheckCase{"PurchaseAccountWithTail", 2, With(kPurchase, &Cells::debit, "12x"), true,
                  kDebitNote},
        CheckCase{"PurchaseDebitMissing", 2, With(kPurchase, &Cells::debit, "x12"), false,
                  "Sollkonto ungültig, editierbar (Regel: 1=kauf|3400|)"},
        CheckCase{"PurchaseCredit", 2, With(kPurchase, &Cells::credit, ""), false,
                  "Habenkonto ungültig"},
        CheckCase{"PurchaseFee", 2, With(kPurchase, &Cells::fee, "-0,01"), false,
                  "Gebühr ungültig"},
        CheckCase{"SalePasses", 3, kSale, true, kCreditNote},
        CheckCase{"SaleDebitHiddenByNote", 3, With(kSale, &Cells::debit, "0"), false, kCreditNote},
        CheckCase{"SaleCreditMissing", 3, With(kSale, &Cells::credit, ""), false,
                  "Habenkonto ungültig, editierbar (Regel: 2=verkauf|8400|)"},
        CheckCase{"SaleFeeAccount", 3, With(kSale, &Cells::feeAccount, ""), false,
                  "Gebührenkonto ungültig"},
        CheckCase{"SaleGross", 3, With(kSale, &Cells::gross, "0,00"), false, "Brutto ungültig"},
        CheckCase{"SaleFee", 3, With(kSale, &Cells::fee, ""), false, "Gebühr ungültig"},
        CheckCase{"SaleFeeZeroText", 3, With(kSale, &Cells::fee, "0,00"), false, "Gebühr ungültig"},
        CheckCase{"SaleText", 3, With(kSale, &Cells::text, ""), false, "Buchungstext fehlt"},
        CheckCase{"IgnoredRowPassesUntouched", 4, Cells{}, true, "vorher"}),
    [](const ::testing::TestParamInfo<CheckCase>& test) { return test.param.name; });

TEST_F(RowCheckTest, AccountCellsMadeEditableWithTheirToolTips) {
  Put(2, With(kPurchase, &Cells::debit, ""));
  Table().SetEditable(2, col::kDebit, false);
  EXPECT_FALSE(dlg->CheckRow(2));
  EXPECT_TRUE(Table().IsEditable(2, col::kDebit));
  EXPECT_EQ(Tip(2, col::kDebit), "Sollkonto ist laut Regel ungültig und muss editiert werden.");
  Put(2, kPurchase);
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kDebit), "Sollkonto kann editiert werden.");

  Put(3, kSale);
  EXPECT_TRUE(dlg->CheckRow(3));
  EXPECT_TRUE(Table().IsEditable(3, col::kCredit));
  EXPECT_EQ(Tip(3, col::kCredit), "Habenkonto kann editiert werden.");
  Put(3, With(kSale, &Cells::credit, "Konto"));
  EXPECT_FALSE(dlg->CheckRow(3));
  EXPECT_EQ(Tip(3, col::kCredit), "Habenkonto ist laut Regel ungültig und muss editiert werden.");

  // Transfers write no account tool tips and make nothing editable.
  Put(0, kTransfer);
  dlg->CheckRow(0);
  EXPECT_FALSE(Table().IsEditable(0, col::kDebit));
  EXPECT_EQ(Tip(0, col::kDebit), "");
}

TEST_F(RowCheckTest, NoteNamesTheRuleLineAsStored) {
  WriteRules({"1=verkauf|8400|", "2=kauf|3400|Leuchtmittel"});
  Put(2, With(kPurchase, &Cells::text, "Leuchtmittel E27"));
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar (Regel: 2=kauf|3400|Leuchtmittel)");
  Put(2, With(kPurchase, &Cells::text, "Kabel"));
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar");
}

TEST_F(RowCheckTest, CaseIsDetectedAfreshNotReadFromTheCell) {
  Put(2, kPurchase);
  Table().SetItemText(2, col::kCase, "Umbuchung (ein)", Colour::WindowText(), Colour::Window());
  dlg->CheckRow(2);
  // Still checked as a purchase: the note, not the transfer's empty tool tip. The rule suffix
  // is gone because the lookup follows the cell.
  EXPECT_EQ(Tip(2, col::kOk), "Sollkonto editierbar");
  // A settings edit takes effect at the next check.
  SetSetting(settings::kCasePurchase, "Art|Nie");
  Table().SetItemToolTipText(2, col::kOk, "vorher");
  EXPECT_TRUE(dlg->CheckRow(2));
  EXPECT_EQ(Tip(2, col::kOk), "vorher");
}

}  // namespace
