#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include "ImportFixture.h"
#include "posting/BalanceText.h"

namespace {

TEST(BalanceTextTest, HostCentsAsAmountText) {
  const std::vector<std::pair<std::int32_t, const char*>> cases = {
      {12345, "123,45"},
      {7, "0,07"},
      {0, "0,00"},
      {-7, "-0,07"},
      {-123456, "-1.234,56"},
      {5, "0,05"},
      {-5, "-0,05"},
      {123456789, "1.234.567,89"},
      {-100, "-1,00"},
      {2147483647, "21.474.836,47"},
      {-2147483647 - 1, "-21.474.836,48"}};
  for (const auto& [cents, text] : cases) {
    EXPECT_EQ(BalanceText(cents), text) << cents;
    EXPECT_EQ(CentsText(cents), text) << cents;  // the display of the session's cents
  }
}

TEST(BalanceTextTest, TotalKeepsTwoDecimalsAfterEveryAddition) {
  double total = 0;
  for (int i = 0; i < 1000; ++i) total = AddRoundedAmount(total, "0,10");
  EXPECT_EQ(AmountText(total), "100,00");
  EXPECT_DOUBLE_EQ(AddRoundedAmount(0.0, "Wort"), 0.0);
}

class BalancesTest : public ImportFixture {
 protected:
  int BalanceCalls() const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), "GetAccountBalance"));
  }
};

TEST_F(BalancesTest, SaleWithFeeOnTheBalance) {
  host.accounts[1210].balanceCents = 1000;
  Load(Utf8File(std::string(kHeader) +
                "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2\n"));
  EXPECT_EQ(fields.balanceBefore, "10,00");
  EXPECT_EQ(fields.balanceAfter, "107,75");
}

TEST_F(BalancesTest, OnlyActivePassingRowsCount) {
  host.accounts[1210].balanceCents = -5;
  Load(Utf8File(std::string(kHeader) +
                "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"
                "02.01.2012,Lampen,Zahlung,Abgeschlossen,\"-5,00\",,T1\n"
                "04.01.2012,Shop,Website-Zahlung,Abgeschlossen,\"-7,00\",,T3\n"));
  EXPECT_EQ(fields.balanceBefore, "-0,05");
  EXPECT_EQ(fields.balanceAfter, "44,95");  // the ignored row adds nothing
  // A row that fails the check adds nothing; the kit's click runs the refresh at once.
  Enter(1, col::kCredit, "");
  Table().ClickCheckbox(0, col::kActive);
  dlg->OnImportTableClick(0, col::kActive);
  EXPECT_EQ(fields.balanceAfter, "-0,05");
  EXPECT_EQ(Text(1, col::kOk), ">01");                 // not refreshed by the click on row 0...
  EXPECT_EQ(Tip(1, col::kOk), "Habenkonto ungültig");  // ...but checked by the balance
}

// A statement with PayPal's running balance: PayPal's own balance stands beside the books', and
// the row that moved it without being booked says so.
TEST_F(BalancesTest, PaypalsOwnBalanceBesideTheBooks) {
  host.accounts[1210].balanceCents = 5000;
  Load(Utf8File(
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
      "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0,\"100,00\"\n"
      "02.01.2012,PayPal,Einbehaltung,Ausstehend,\"-20,00\",,T1,\"80,00\"\n"
      "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2,\"177,75\"\n"));
  EXPECT_EQ(fields.balanceBefore, "50,00");
  EXPECT_EQ(fields.paypalBefore, (PaypalBalanceField{"50,00", ""}));
  // The books gain the funding and the sale; PayPal also holds back 20,00.
  EXPECT_EQ(fields.balanceAfter, "197,75");
  EXPECT_EQ(fields.paypalAfter.text, "177,75");
  EXPECT_EQ(fields.paypalAfter.differs,
            "Nach dem Import weicht das Paypal-Konto um 20,00 vom Paypal-Guthaben ab. 1 Zeile "
            "erklärt 20,00 davon.");
  EXPECT_EQ(Tip(1, col::kGross),
            "Zeile 2: bewegt das Paypal-Guthaben um -20,00, wird aber nicht "
            "gebucht.");
  EXPECT_EQ(Tip(0, col::kGross), "");
  // One message after the fill counts the rows; the tool tips name them.
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text,
            "1 Zeile des Kontoauszugs wird anders gebucht, als sie das Paypal-Guthaben bewegt; "
            "die Buchhaltung weicht dadurch um 20,00 von Paypal ab. Warum, sagt der Tooltip "
            "ihrer Spalte 'Brutto'.");
  // Leaving the sale out moves the books away from PayPal by its net as well.
  ClickActive(2);
  EXPECT_EQ(fields.balanceAfter, "100,00");
  EXPECT_EQ(Tip(2, col::kGross),
            "Zeile 3: bewegt das Paypal-Guthaben um 97,75, wird aber nicht "
            "gebucht.");
  EXPECT_EQ(screen.messages.size(), 1u);  // a click updates the tool tips, not the message
}

// A statement that overlaps one imported before: the rows the host has booked already are where
// the books stand, not a difference; the books' balance before says the statement overlaps.
TEST_F(BalancesTest, RowsBookedByAnEarlierImportExplainNothing) {
  host.accounts[1210].balanceCents = 10000;  // the funding of T0 is booked already
  host.posted = {{"T0", {"T0", "RE", 170}}};
  Load(Utf8File(
      "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
      "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0,\"100,00\"\n"
      "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2,\"197,75\"\n"));
  EXPECT_EQ(fields.balanceAfter, "197,75");
  EXPECT_EQ(fields.paypalAfter, (PaypalBalanceField{"197,75", ""}));
  EXPECT_EQ(fields.paypalBefore.text, "50,00");
  EXPECT_NE(fields.paypalBefore.differs, "");
  EXPECT_EQ(Tip(0, col::kGross), "");
  ASSERT_EQ(screen.messages.size(), 1u);  // only the one on the row booked already
  EXPECT_EQ(screen.messages[0].text.find("Paypal-Guthaben"), std::string::npos);
}

// A hold and its release, both left out: each names itself, but together they leave the books
// where PayPal stands, so the fill says nothing.
TEST_F(BalancesTest, AHoldAndItsReleaseCancelOutWithoutAMessage) {
  host.accounts[1210].balanceCents = 5000;
  Load(
      Utf8File("Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
               "01.01.2012,PayPal,Einbehaltung,Abgeschlossen,\"-20,00\",,T1,\"30,00\"\n"
               "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2,\"127,75\"\n"
               "04.01.2012,PayPal,Rückbuchung,Abgeschlossen,\"20,00\",,T3,\"147,75\"\n"));
  EXPECT_EQ(fields.balanceAfter, "147,75");
  EXPECT_EQ(fields.paypalAfter, (PaypalBalanceField{"147,75", ""}));
  EXPECT_EQ(Tip(0, col::kGross),
            "Zeile 1: bewegt das Paypal-Guthaben um -20,00, wird aber nicht gebucht.");
  EXPECT_EQ(Tip(2, col::kGross),
            "Zeile 3: bewegt das Paypal-Guthaben um 20,00, wird aber nicht gebucht.");
  EXPECT_TRUE(screen.messages.empty());
}

// Books that stood apart from PayPal before the statement: the note after the import says by how
// much, and the hold and its release, which explain none of it, are not counted in.
TEST_F(BalancesTest, CancellingRowsAreNotOfferedAsTheReasonOfADifference) {
  host.accounts[1210].balanceCents = 4000;
  Load(
      Utf8File("Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
               "01.01.2012,PayPal,Einbehaltung,Abgeschlossen,\"-20,00\",,T1,\"30,00\"\n"
               "04.01.2012,PayPal,Rückbuchung,Abgeschlossen,\"20,00\",,T3,\"50,00\"\n"));
  EXPECT_EQ(fields.paypalAfter.differs,
            "Nach dem Import weicht das Paypal-Konto um -10,00 vom Paypal-Guthaben ab.");
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(BalancesTest, WithoutABalanceColumnPaypalsBalanceIsNotShown) {
  Load(Utf8File(std::string(kHeader) +
                "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2\n"));
  EXPECT_EQ(fields.paypalBefore, PaypalBalanceField{});
  EXPECT_EQ(fields.paypalAfter, PaypalBalanceField{});
}

// QApplication sets the C library's locale from LANG; a German one must not change any amount.
TEST_F(BalancesTest, GermanCLocaleChangesNoAmount) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
    GTEST_SKIP() << "no German locale installed";
  }
  struct BackToC {
    ~BackToC() { std::setlocale(LC_ALL, "C"); }
  } backToC;
  host.accounts[1210].balanceCents = 123456;
  Load(Utf8File(std::string(kHeader) +
                "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"1234,5\",\"-2,25\",T2\n"));
  EXPECT_EQ(Text(0, col::kGross), "1.234,50");
  EXPECT_EQ(Text(0, col::kFee), "-2,25");
  EXPECT_EQ(fields.balanceBefore, "1.234,56");
  EXPECT_EQ(fields.balanceAfter, "2.466,81");
}

TEST_F(BalancesTest, EmptyTableShowsTheHostBalance) {
  host.accounts[1210].balanceCents = 123456789;
  Load(Utf8File(kHeader));
  EXPECT_EQ(fields.balanceBefore, "1.234.567,89");
  EXPECT_EQ(fields.balanceAfter, "1.234.567,89");
}

TEST_F(BalancesTest, BalanceAccountIsTheOneLoadedAtStart) {
  host.accounts[1210].balanceCents = 100;
  host.accounts[1200].balanceCents = 999900;
  Load(Utf8File(kHeader));
  fields.paypal = "1200";
  host.accounts[1210].balanceCents = 200;
  dlg->ShowBalances(false);
  EXPECT_EQ(fields.balanceAfter, "2,00");  // asked afresh, for 1210
}

TEST_F(BalancesTest, HostFailureLeavesTheFieldAsItWas) {
  Load(Utf8File(kHeader));
  fields.balanceAfter = "alt";
  host.failNext = "Verbindung verloren";
  ClickHeader(col::kActive);
  EXPECT_EQ(fields.balanceAfter, "alt");
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text, "Verbindung verloren");
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Stop);
}

TEST_F(BalancesTest, UnattachedShowsNothingAndAsksNobody) {
  locator.installed = false;
  ASSERT_EQ(dlg->OnInitDialog(locator), CImportDlg::InitResult::Unattached);
  EXPECT_EQ(Table().GetItemCount(), 0);
  ChooseStatement(Utf8File(std::string(kHeader) +
                           "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0\n"));
  EXPECT_EQ(Table().GetItemCount(), 1);
  EXPECT_EQ(Text(0, col::kOk), ">");
  ClickActive(0);
  dlg->ShowBalances(true);
  EXPECT_EQ(fields.balanceBefore, "");
  EXPECT_EQ(fields.balanceAfter, "");
  EXPECT_EQ(BalanceCalls(), 0);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace

// A host that tells what waits in its batch: the books are its balance plus the batch, and the
// statement's rows posted before (journalized or not) stand where PayPal's balance put them.
TEST_F(BalancesTest, TheBatchNotJournalizedCountsForTheBooks) {
  struct Case {
    const char* what;
    std::int32_t balance;  // journalized
    std::int64_t inBatch;
    bool t0Posted;
    const char* beforeDiffers;
    const char* note;
  };
  const Case cases[] = {
      {"nothing posted", 5000, 0, false, "", ""},
      {"the funding posted, still in the batch", 5000, 5000, true, "",
       "Dazu kommen 50,00 aus dem noch nicht verbuchten Buchungsstapel; der Vergleich mit Paypal "
       "zählt sie mit."},
      {"the funding posted and journalized", 10000, 0, true, "", ""},
      {"a batch that books 10,00 too little", 5000, 4000, true,
       "Das Paypal-Konto im Buchhaltungsprogramm weicht um -10,00 vom Paypal-Guthaben vor dem "
       "Kontoauszug ab: Fehlt ein früherer Kontoauszug, oder wurde dieser schon importiert?",
       "Dazu kommen 40,00 aus dem noch nicht verbuchten Buchungsstapel; der Vergleich mit Paypal "
       "zählt sie mit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.accounts[1210].balanceCents = c.balance;
    host.tellsBatchMovement = true;
    host.batchMovement[1210] = c.inBatch;
    host.posted.clear();
    if (c.t0Posted) host.posted = {{"T0", {"T0", "RE", 170}}};
    Load(Utf8File(
        "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Guthaben\n"
        "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"50,00\",,T0,\"100,00\"\n"
        "03.01.2012,Jörg,Website-Zahlung,Abgeschlossen,\"100,00\",\"-2,25\",T2,\"197,75\"\n"));
    EXPECT_EQ(fields.paypalBefore.text, "50,00");
    EXPECT_EQ(fields.paypalBefore.differs, c.beforeDiffers);
    EXPECT_EQ(fields.paypalBefore.note, c.note);
    // The sale (and the funding when new) brings the books to PayPal's balance after; a batch
    // that booked too little stays behind by as much.
    const bool short10 = c.t0Posted && c.balance + c.inBatch == 9000;
    EXPECT_EQ(fields.paypalAfter.differs.empty(), !short10) << fields.paypalAfter.differs;
  }
}
