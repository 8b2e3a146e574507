/*
 * Checks the record lines BookingRecordBuilder appends for a posting row, and the messages it
 * shows when it refuses one. A build first checks the texts it will write, then asks the host for
 * the document number and for one account after another; the first failure shows a single message
 * and returns false. BuildBookingRecord writes one line, BuildSaleRecord a head line and two split
 * lines. FakeHost and ScriptedScreen keep what earlier builds did, and the record string is only
 * appended to, so a test that builds more than once has to reset what it compares.
 */
#include "posting/BookingRecordBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/CaseKind.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"

namespace {

using Calls = std::vector<std::string>;

// The example row of the record description: dated 05.03.2012, built on 14.03.2012, range RE at
// 170, third row of the run, booking text "Bestellung 4711".
class BookingRecordTest : public ::testing::Test {
 protected:
  BookingRecordTest() {
    host.accounts[3400].taxKey = 0;  // the example's purchase account has none
  }

  // The settings are the range, the build date and the texts of the two split lines, revenue
  // before fees. The builder works on the fixture's host and screen, so their logs can be read
  // after the builder is gone.
  BookingRecordBuilder Builder(std::string range = "RE") {
    return BookingRecordBuilder(host, screen,
                                {std::move(range), "14.03.2012", "Erlöse", "Paypal Gebühren"});
  }

  // Order of the fields: kind, debit account, credit account, fee account, date, amount, fee,
  // booking text. A purchase leaves both fee fields empty and has a negative amount.
  static PostingRow Purchase() {
    return {CaseKind::Purchase, "3400",      "1210", "",
            "05.03.2012",       "-1.234,56", "",     "Bestellung 4711"};
  }
  // The fee carries its own minus sign, so the head line's amount is a plain sum of the two
  // amounts.
  static PostingRow Sale() {
    return {CaseKind::Sale, "1210",     "8400",   "4970",
            "05.03.2012",   "1.234,56", "-35,00", "Bestellung 4711"};
  }

  FakeHost host;
  ScriptedScreen screen;
  std::string records;
};

TEST_F(BookingRecordTest, ExampleLinesByteForByte) {
  BookingRecordBuilder builder = Builder();
  // The 4 is the row counted from zero, which messages show plus one. The 2 is added to the host's
  // number: 170 + 2 = 172.
  ASSERT_TRUE(builder.BuildBookingRecord(Purchase(), 4, 2, records));
  // A one-line booking loses the sign and the thousands point: -1.234,56 becomes 1234,56. The sale
  // lines below keep both.
  EXPECT_EQ(records,
            "05.03.2012;14.03.2012;\"RE\";172;\"Bestellung 4711\";1234,56;3400;1210;0;\"\";\"\";"
            "\"EUR\"\n");

  records.clear();
  ASSERT_TRUE(builder.BuildSaleRecord(Sale(), 4, 2, records));
  // The head line holds what reaches the debit account, 1.234,56 - 35,00 = 1.199,56, and the split
  // amounts add up to it. Split lines leave the date, number and debit fields empty.
  EXPECT_EQ(records,
            "05.03.2012;14.03.2012;\"RE\";172;\"Bestellung 4711\";1.199,56;1210;0;0;\"\";\"\";"
            "\"EUR\"\n"
            ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"\n");
  EXPECT_TRUE(screen.messages.empty());
}

// A sale refunded to its buyer, booked the other way round in the table (sales account debited,
// PayPal's credited): its record takes 48,61 out of PayPal's account, takes the 49,90 back from
// the revenue and the returned 1,29 off the fees; the lines are the sale's with negative amounts.
TEST_F(BookingRecordTest, RefundedSaleTakesTheMoneyOutOfPaypalsAccount) {
  // Debit and credit are swapped against Sale(), yet 1210 still belongs in the head line and 8400
  // in the revenue line. The head amount is again the sum, -49,90 + 1,29 = -48,61.
  PostingRow refund{CaseKind::Sale, "8400",   "1210", "4970",
                    "15.01.2025",   "-49,90", "1,29", "Rückzahlung Jürgen Müller 5KA15"};
  ASSERT_TRUE(Builder().BuildSaleRecord(refund, 0, 0, records));
  EXPECT_EQ(records,
            "15.01.2025;14.03.2012;\"RE\";170;\"Rückzahlung Jürgen Müller 5KA15\";-48,61;1210;0;0;"
            "\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Erlöse\";-49,90;;8400;3;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"Paypal Gebühren\";1,29;;4970;0;\"\";\"\";\"EUR\"\n");
  // The host is asked for PayPal's account first, as for a sale.
  EXPECT_EQ(host.calls,
            (Calls{"GetDocumentNumber", "GetAccountInfo", "GetAccountInfo", "GetAccountInfo"}));
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(BookingRecordTest, TransferIsWrittenWithoutSignAndAppends) {
  // Builds append, so the lines of several rows can gather in one string and earlier ones must
  // survive.
  records = "earlier line\n";
  PostingRow transfer{CaseKind::TransferOut, "1360", "1210", "", "01.02.2012", "-50,00", "", "T"};
  ASSERT_TRUE(Builder().BuildBookingRecord(transfer, 0, 0, records));
  EXPECT_EQ(records,
            "earlier line\n01.02.2012;14.03.2012;\"RE\";170;\"T\";50,00;1360;1210;0;\"\";\"\";"
            "\"EUR\"\n");
}

TEST_F(BookingRecordTest, HostCallsComeInTheDocumentedOrder) {
  ASSERT_TRUE(Builder().BuildBookingRecord(Purchase(), 0, 0, records));
  // The document number comes first, then the debit account, then the credit account.
  EXPECT_EQ(host.calls, (Calls{"GetDocumentNumber", "GetAccountInfo", "GetAccountInfo"}));
  // Cleared so that the sale's calls are compared alone; it adds a third lookup, for the fee
  // account.
  host.calls.clear();
  ASSERT_TRUE(Builder().BuildSaleRecord(Sale(), 0, 0, records));
  EXPECT_EQ(host.calls,
            (Calls{"GetDocumentNumber", "GetAccountInfo", "GetAccountInfo", "GetAccountInfo"}));
}

// Field 9 of a one-line booking, or the refusal, for the tax settings of the two accounts.
TEST_F(BookingRecordTest, TaxKeyOfABookingLine) {
  struct Case {
    std::int16_t debitKey, debitIgnore, creditKey, creditIgnore;
    int expectedKey;  // -1: refused as incompatible
  };
  // A pair is refused when both keys are non-zero or both ignore flags are set. Otherwise the
  // non-zero key is written, or 0 if the flag of its own account is set. So 0/0 with 3/1 gives 0,
  // but 0/1 with 3/0 gives 3, because a flag on the other account does not touch the key.
  const Case cases[] = {
      {0, 0, 0, 0, 0},  {9, 0, 0, 0, 9},  {0, 0, 3, 0, 3},  {0, 0, 3, 1, 0},
      {9, 1, 0, 0, 0},  {9, 0, 3, 0, -1}, {3, 0, 3, 0, -1},  // equal keys conflict too
      {0, 1, 0, 1, -1}, {9, 1, 3, 1, -1}, {9, 1, 3, 0, -1},  // both with a key, one ignored
      {0, 1, 3, 0, 3},  {9, 0, 0, 1, 9},
  };
  for (const Case& c : cases) {
    // Both accounts are replaced whole in each round, so nothing carries over from the case
    // before, nor from the fixture's setting for 3400.
    host.accounts[3400] = {0, c.debitKey, c.debitIgnore, 0};
    host.accounts[1210] = {0, c.creditKey, c.creditIgnore, 0};
    records.clear();
    screen.messages.clear();
    // Row 6 counted from zero is the "Zeile 7" of the message.
    bool built = Builder().BuildBookingRecord(Purchase(), 6, 0, records);
    SCOPED_TRACE(testing::Message() << c.debitKey << "/" << c.debitIgnore << " " << c.creditKey
                                    << "/" << c.creditIgnore);
    if (c.expectedKey < 0) {
      EXPECT_FALSE(built);
      EXPECT_EQ(records, "");
      EXPECT_EQ(screen.Texts(),
                (Calls{"Die Konten in Zeile 7 haben unvereinbare Steuerschlüssel!"}));
    } else {
      EXPECT_TRUE(built);
      // Searching from the account fields up to the empty text after the key pins the number to
      // field 9; a 3 elsewhere in the line cannot match.
      EXPECT_NE(records.find(";3400;1210;" + std::to_string(c.expectedKey) + ";\"\""),
                std::string::npos)
          << records;
    }
  }
}

TEST_F(BookingRecordTest, SplitLinesTakeEachAccountsOwnKey) {
  host.accounts[8400] = {0, 3, 1, 0};  // output 4 set: the key is ignored
  host.accounts[4970] = {0, 2, 0, 0};
  // In a one-line booking these two keys would conflict. Here each split line has a key field of
  // its own, so 8400 gets 0 and 4970 gets 2 with no refusal.
  ASSERT_TRUE(Builder().BuildSaleRecord(Sale(), 0, 0, records));
  EXPECT_NE(records.find(";;8400;0;"), std::string::npos) << records;
  EXPECT_NE(records.find(";;4970;2;"), std::string::npos) << records;
}

TEST_F(BookingRecordTest, SaleDebitWithTaxKeyIsRefusedBeforeTheCreditLookup) {
  // In a one-line booking a set flag would turn this 9 into 0; the debit account of a sale must
  // have no key at all.
  host.accounts[1210] = {0, 9, 1, 0};  // output 4 does not excuse it
  EXPECT_FALSE(Builder().BuildSaleRecord(Sale(), 2, 0, records));
  EXPECT_EQ(screen.Texts(), (Calls{"Das Sollkonto in Zeile 3 darf kein Steuersatz haben!"}));
  // Only the first account was asked for: the refusal comes before 8400 and 4970 are looked up,
  // and before the head line is written.
  EXPECT_EQ(host.calls, (Calls{"GetDocumentNumber", "GetAccountInfo"}));
  EXPECT_EQ(records, "");
}

TEST_F(BookingRecordTest, FailedAccountLookupsNameTheAccountAndRow) {
  struct Case {
    bool sale;
    std::int32_t failing;
    const char* message;
    // Account lookups up to and including the failing one; the call for the document number is
    // counted separately.
    std::size_t infoCalls;
    bool headLineKept;
  };
  // A purchase asks for 3400 and then 1210, a sale for 1210, 8400 and 4970. A sale's head line is
  // written once its debit account is known, so it remains when the second or third lookup fails.
  const Case cases[] = {
      {false, 3400, "Fehler beim Abrufen der Kontoinformationen für das Sollkonto in Zeile 10!", 1,
       false},
      {false, 1210, "Fehler beim Abrufen der Kontoinformationen für das Habenkonto in Zeile 10!", 2,
       false},
      {true, 1210, "Fehler beim Abrufen der Kontoinformationen für das Sollkonto in Zeile 10!", 1,
       false},
      {true, 8400, "Fehler beim Abrufen der Kontoinformationen für das Habenkonto in Zeile 10!", 2,
       true},
      {true, 4970, "Fehler beim Abrufen der Kontoinformationen für das Gebührenkonto in Zeile 10!",
       3, true},
  };
  for (const Case& c : cases) {
    FakeHost fresh;
    // Replaces the whole fake, which drops the recorded calls and the previous case's failing
    // account. The fixture's tax key for 3400 goes with it and has to be set again.
    host = fresh;
    host.accounts[3400].taxKey = 0;
    // A non-zero result makes the lookup fail.
    host.accounts[c.failing].infoResult = 4;
    screen.messages.clear();
    records.clear();
    BookingRecordBuilder builder = Builder();
    bool built = c.sale ? builder.BuildSaleRecord(Sale(), 9, 0, records)
                        : builder.BuildBookingRecord(Purchase(), 9, 0, records);
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(built);
    EXPECT_EQ(screen.Texts(), (Calls{c.message}));
    // For 4970 that is 1 + 3 = 4 calls; nothing is asked after the failure.
    EXPECT_EQ(host.calls.size(), 1 + c.infoCalls);
    // The caller discards the text, but a sale's head line is already in it.
    EXPECT_EQ(records.empty(), !c.headLineKept) << records;
    if (c.headLineKept) {
      // This is how a split line begins. It is missing even when only the fee account fails, so
      // the revenue line is not written before both split accounts are known.
      EXPECT_EQ(records.find(";;\"\";;\""), std::string::npos);
    }
  }
}

TEST_F(BookingRecordTest, UnknownAccountTextReadsAsNumberForTheLookup) {
  PostingRow row = Purchase();
  row.debit = " 3400abc";  // read as 3400; the record keeps the cell text
  ASSERT_TRUE(Builder().BuildBookingRecord(row, 0, 0, records));
  EXPECT_NE(records.find(";1234,56; 3400abc;1210;0;"), std::string::npos) << records;
}

// A quotation mark or a control character in any text of a line refuses the row before any
// host call, with a message naming the row and the text.
TEST_F(BookingRecordTest, UnsafeTextsAreRefusedBeforeAnyHostCall) {
  struct Case {
    bool sale;
    // The range, the row's booking text and the two split texts. Each case spoils one of them, and
    // the message must name that one.
    std::string range, text, revenue, fee;
    const char* message;
  };
  // Three wordings are covered: a quotation mark, a control character such as a line break, tab or
  // \x0b, and other characters the accounting program does not accept, here U+009D as the UTF-8
  // bytes C2 9D. The advice also depends on the text: correct the table cell, choose another range
  // or correct the setting.
  const Case cases[] = {
      {false, "RE", "Kunde \"Meier\"", "Erlöse", "Paypal Gebühren",
       "Der Buchungstext in Zeile 4 enthält ein Anführungszeichen (\") und kann nicht an das "
       "Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie den Buchungstext in der "
       "Tabelle."},
      {false, "RE", "Zeile eins\nZeile zwei", "Erlöse", "Paypal Gebühren",
       "Der Buchungstext in Zeile 4 enthält ein Steuerzeichen (zum Beispiel einen "
       "Zeilenumbruch oder Tabulator) und kann nicht an das Buchhaltungsprogramm übergeben "
       "werden. Bitte korrigieren Sie den Buchungstext in der Tabelle."},
      {true, "RE", "Bestellung\r", "Erlöse", "Paypal Gebühren",
       "Der Buchungstext in Zeile 4 enthält ein Steuerzeichen (zum Beispiel einen "
       "Zeilenumbruch oder Tabulator) und kann nicht an das Buchhaltungsprogramm übergeben "
       "werden. Bitte korrigieren Sie den Buchungstext in der Tabelle."},
      {false, "R\"E", "Bestellung", "Erlöse", "Paypal Gebühren",
       "Der Belegkreis in Zeile 4 enthält ein Anführungszeichen (\") und kann nicht an das "
       "Buchhaltungsprogramm übergeben werden. Bitte wählen Sie einen anderen Belegkreis."},
      {true, "RE\t", "Bestellung", "Erlöse", "Paypal Gebühren",
       "Der Belegkreis in Zeile 4 enthält ein Steuerzeichen (zum Beispiel einen Zeilenumbruch "
       "oder Tabulator) und kann nicht an das Buchhaltungsprogramm übergeben werden. Bitte "
       "wählen Sie einen anderen Belegkreis."},
      {true, "RE", "Bestellung", "\"Erlöse\"", "Paypal Gebühren",
       "Der Split-Buchungstext für die Erlöse in Zeile 4 enthält ein Anführungszeichen (\") "
       "und kann nicht an das Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie die "
       "Einstellung \"Buchungstext Split-Erlöse\"."},
      {false, "RE", "Bestellung\xc2\x9d", "Erlöse", "Paypal Gebühren",
       "Der Buchungstext in Zeile 4 enthält ein Zeichen, das das Buchhaltungsprogramm nicht "
       "annimmt (ein Steuerzeichen, einen Zeilen- oder Absatztrenner, ein Nichtzeichen oder kein "
       "gültiges UTF-8) und kann nicht an das Buchhaltungsprogramm übergeben werden. Bitte "
       "korrigieren Sie den Buchungstext in der Tabelle."},
      {true, "RE", "Bestellung", "Erlöse", "Paypal\x0bGebühren",
       "Der Split-Buchungstext für die Gebühren in Zeile 4 enthält ein Steuerzeichen (zum "
       "Beispiel einen Zeilenumbruch oder Tabulator) und kann nicht an das "
       "Buchhaltungsprogramm übergeben werden. Bitte korrigieren Sie die Einstellung "
       "\"Buchungstext Split-Gebühren\"."},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    screen.messages.clear();
    records.clear();
    // Made directly because Builder() fixes the split texts, which vary here.
    BookingRecordBuilder builder(host, screen, {c.range, "14.03.2012", c.revenue, c.fee});
    PostingRow row = c.sale ? Sale() : Purchase();
    row.bookingText = c.text;
    bool built = c.sale ? builder.BuildSaleRecord(row, 3, 0, records)
                        : builder.BuildBookingRecord(row, 3, 0, records);
    EXPECT_FALSE(built) << c.message;
    EXPECT_EQ(screen.Texts(), (Calls{c.message}));
    // Not even the document number has been asked for when a text is refused.
    EXPECT_TRUE(host.calls.empty()) << c.message;
    EXPECT_EQ(records, "") << c.message;
  }
}

TEST_F(BookingRecordTest, SplitTextsDoNotConcernAOneLineBooking) {
  // Either split text would refuse a sale. A one-line booking never writes them, so it does not
  // check them.
  BookingRecordBuilder builder(host, screen, {"RE", "14.03.2012", "\"", "\n"});
  EXPECT_TRUE(builder.BuildBookingRecord(Purchase(), 0, 0, records));
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(BookingRecordTest, MessagesUseTheExclamationBoxWithOk) {
  host.accounts[1210].infoResult = 1;
  // The result is not looked at; this case is about the box that the failed credit lookup brings
  // up.
  Builder().BuildBookingRecord(Purchase(), 0, 0, records);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Exclamation);
}

}  // namespace
