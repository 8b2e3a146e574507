/*
 * Checks how bookings, document ranges and debtors pass through HostService into Books, and what
 * the SQLite file holds afterwards. The fixture creates demo books, opens them and puts the
 * service on top; the table-driven PostBatch tests build the same stack anew for each case. Calls
 * go in through the service, while results are read back through the service, through Books or
 * through a separate SQLite connection. Batches arrive in two ways: AddBookingsToBatch leaves the
 * numbering to its caller, while PostBatch also ties the lines to a range and to transaction
 * codes. Many expected numbers rest on the demo state, above all on range RE standing at 170.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Books.h"
#include "HostService.h"
#include "support/TempFolder.h"

namespace err = host_errors;

namespace {

// A purchase (one line) and a sale (its head line and two split lines) under a range and number.
std::string Purchase(const std::string& range, std::int64_t number) {
  // The line ends without a line feed, unlike the text from Sale, so a caller that appends another
  // row after a purchase has to add "\n" itself.
  return "05.03.2012;14.03.2012;\"" + range + "\";" + std::to_string(number) +
         ";\"Bestellung 4711\";1234,56;3400;1210;0;\"\";\"\";\"EUR\"";
}
std::string Sale(const std::string& range, std::int64_t number) {
  // The split amounts add up to the head line: 1.234,56 - 35,00 = 1.199,56. Split lines leave the
  // dates, range, number and debit account empty; the head line has 0 as its credit account. The
  // text ends with a line feed, so another row can follow directly.
  return "05.03.2012;14.03.2012;\"" + range + "\";" + std::to_string(number) +
         ";\"Verkauf 1\";1.199,56;1210;0;0;\"\";\"\";\"EUR\"\n"
         ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n"
         ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"\n";
}
// Two posted rows of RE from `first`: a purchase, then a sale; four lines.
std::string Two(std::int64_t first) {
  return Purchase("RE", first) + "\n" + Sale("RE", first + 1);
}

// These two are numbered 172 and 173 although RE stands at 170. AddBookingsToBatch accepts that;
// PostBatch would need numbers that start at the range's next one.
const std::string kPurchase = Purchase("RE", 172);
const std::string kSale = Sale("RE", 173);

// Only the designation varies, and an empty one makes CreateDebtor refuse the record. The postcode
// is a number here, so a leading zero can't be expressed in it.
Books::Debtor MakeDebtor(const std::string& designation) {
  Books::Debtor d;
  d.designation = designation;
  d.customerNumber = "K-1";
  d.salutation = "Herr";
  d.name = "Max Muster";
  d.street = "Weg 1";
  d.postcode = 12345;
  d.city = "Berlin";
  d.country = "DE";
  d.email = "max@example.org";
  d.termDays = 14;
  d.discountDays = 7;
  d.discountHundredths = 200;
  d.notes = "Notiz";
  return d;
}

// Gives each test its own folder with fresh books, so numbers used up in one test don't shift
// those of another. The order of the members matters: path_ is initialised from folder_, and
// destruction runs backwards, so the service goes first, then the books, then the folder that
// holds their file.
class HostServiceTest : public ::testing::Test {
 protected:
  HostServiceTest() {
    // The file has to exist before books_ is opened, because the Books constructor throws on a
    // missing path.
    Books::Create(path_, 2012, true);
    books_.emplace(path_);
    service_.emplace(*books_);
  }
  TempFolder folder_;
  std::string path_ = folder_.Path() + "/books.db";
  // Being optional lets the constructor body create the file first, and lets a test close the
  // books and open them again.
  std::optional<Books> books_;
  std::optional<HostService> service_;
};

}  // namespace

TEST_F(HostServiceTest, DemoBooksAnswer) {
  EXPECT_EQ(service_->GetBookingYear(), 2012);
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 170);
  // An unknown range answers 0 rather than an error code, so a caller has to treat 0 as "no such
  // range".
  EXPECT_EQ(service_->GetDocumentNumber("XX"), 0);
  EXPECT_TRUE(service_->IncrementDocumentNumber("RE"));
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 171);
  EXPECT_FALSE(service_->IncrementDocumentNumber("XX"));
  EXPECT_EQ(service_->AccountExists(1210), 1);
  EXPECT_EQ(service_->AccountExists(1211), 0);

  // Starting at -1 shows that a successful call really writes 0 here and doesn't just leave the
  // variable alone.
  std::int16_t output = -1;
  EXPECT_EQ(service_->GetAccountBalance(1210, output), 123456);
  EXPECT_EQ(output, 0);
  // A balance of 0 is returned for a missing account as well, so only output tells that case from
  // an account whose balance is zero.
  EXPECT_EQ(service_->GetAccountBalance(1211, output), 0);
  EXPECT_NE(output, 0);

  Books::Account info;
  EXPECT_EQ(service_->GetAccountInfo(8400, info), 0);
  EXPECT_EQ(info.taxKey, 3);
  EXPECT_EQ(info.ignoreTaxKey, 0);
  EXPECT_EQ(service_->GetAccountInfo(3400, info), 0);
  EXPECT_NE(info.taxKey, 0);  // an input-tax key
  // Account 1000, 1200 and 4980 need only exist, while 1210, 1360 and 4970 must also carry no tax
  // key.
  for (std::int32_t account : {1000, 1200, 1210, 1360, 4970, 4980}) {
    EXPECT_EQ(service_->GetAccountInfo(account, info), 0) << account;
    if (account == 1210 || account == 1360 || account == 4970) {
      EXPECT_EQ(info.taxKey, 0) << account;
    }
  }
  EXPECT_EQ(service_->GetAccountInfo(1211, info), err::kNoAccount);
}

TEST_F(HostServiceTest, DocumentRangeCursorIsKeptPerCaller) {
  // A second argument of 1 puts the caller's cursor at the front and returns the first range; 0
  // returns the next one. The calls of :1.1 and :1.2 are interleaved, so a single shared cursor
  // would give :1.2 the wrong range.
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 1), "RE");
  EXPECT_EQ(service_->GetDocumentRange(":1.2", 1), "RE");
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 0), "PP");
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 0), "BA");
  EXPECT_EQ(service_->GetDocumentRange(":1.2", 0), "PP");
  // Past the last range the answer is an empty string, and it stays empty on further calls until
  // the caller starts over.
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 0), "");
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 0), "");
  EXPECT_EQ(service_->GetDocumentRange(":1.1", 1), "RE");  // starts over
  // :1.2 has read RE and PP so far. With its cursor kept, the next call would return BA; RE shows
  // that the cursor is gone.
  service_->Forget(":1.2");
  EXPECT_EQ(service_->GetDocumentRange(":1.2", 0), "RE");  // a new caller starts at the front
}

TEST_F(HostServiceTest, BatchWithABadThirdLineStoresNothing) {
  // Account 4711 stands in field 8, the credit account, counting fields from 1. The rest of the
  // line is well formed, so the account is what the check has to report.
  const std::string bad = R"(05.03.2012;14.03.2012;"RE";174;"X";1,00;3400;4711;0;"";"";"EUR")";
  // Two good lines come first. Storing line by line as they are checked would leave both behind,
  // so the whole text must be checked before anything is written.
  const std::int16_t number =
      service_->AddBookingsToBatch(":1.1", kPurchase + "\n" + kPurchase + "\n" + bad + "\n");
  EXPECT_EQ(number, err::kUnknownAccount);
  EXPECT_TRUE(books_->BatchTexts().empty());
  // The line and field of the last failure are kept under the caller's name, while the returned
  // number names just the kind of error. That is why the same number gives :1.9 a more general
  // text.
  EXPECT_EQ(service_->GetErrorText(":1.1", number),
            "Fehler in Buchungszeile 3: Das Konto in Feld 8 existiert nicht.");
  // Another caller asking for the same number gets the text without a line.
  EXPECT_EQ(service_->GetErrorText(":1.9", number),
            "Fehler in einer Buchungszeile: Das Konto in einem Feld existiert nicht.");
}

TEST_F(HostServiceTest, AcceptedBatchesAreStoredInOrderAsTheyArrived) {
  // Empty input succeeds but uses up no batch number: the purchase that follows becomes batch 1.
  EXPECT_EQ(service_->AddBookingsToBatch(":1.1", ""), 0);
  EXPECT_EQ(books_->BatchCount(), 0u);
  EXPECT_EQ(service_->AddBookingsToBatch(":1.1", kPurchase + "\n"), 0);
  EXPECT_EQ(service_->AddBookingsToBatch(":1.1", kSale), 0);
  // Texts come back one per line and without line feeds, so it makes no difference that the
  // purchase was sent with a final "\n" added and the sale with its own.
  const std::vector<std::string> expected = {
      kPurchase,
      "05.03.2012;14.03.2012;\"RE\";173;\"Verkauf 1\";1.199,56;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\""};
  EXPECT_EQ(books_->BatchTexts(), expected);
  EXPECT_EQ(books_->BatchCount(), 2u);

  // The parsed fields are stored beside the text, with the number of the batch each line came
  // in.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // A split line has no debit account. sqlite3_column_int64 reads NULL as 0, which would look like
  // a stored 0, so COALESCE turns NULL into -1 first.
  ASSERT_EQ(
      sqlite3_prepare_v2(db,
                         "SELECT batch_number, line, split, amount_cents, COALESCE(debit, -1), "
                         "credit, tax_key FROM batch ORDER BY id",
                         -1, &s, nullptr),
      SQLITE_OK);
  std::vector<std::vector<std::int64_t>> rows;
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::vector<std::int64_t> row;
    // The limit of 7 has to match the number of columns in the SELECT above.
    for (int c = 0; c < 7; ++c) row.push_back(sqlite3_column_int64(s, c));
    rows.push_back(row);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  const std::vector<std::vector<std::int64_t>> expectedRows = {{1, 1, 0, 123456, 3400, 1210, 0},
                                                               {2, 1, 0, 119956, 1210, 0, 0},
                                                               {2, 2, 1, 123456, -1, 8400, 3},
                                                               {2, 3, 1, -3500, -1, 4970, 0}};
  EXPECT_EQ(rows, expectedRows);
}

TEST_F(HostServiceTest, CreateDebtorGivesTheNextFreeNumberFrom10001) {
  EXPECT_EQ(service_->CreateDebtor(":1.1", MakeDebtor("Max Muster")), 10001);
  EXPECT_EQ(service_->CreateDebtor(":1.1", MakeDebtor("Erika Muster")), 10002);
  // The new debtor's number is also an account number, so bookings can name it at once.
  EXPECT_EQ(service_->AccountExists(10002), 1);
  const auto debtors = books_->Debtors();
  ASSERT_EQ(debtors.size(), 2u);
  EXPECT_EQ(debtors[1].number, 10002);
  EXPECT_EQ(debtors[1].debtor.designation, "Erika Muster");
  EXPECT_EQ(debtors[1].debtor.email, "max@example.org");
  EXPECT_EQ(debtors[1].debtor.postcode, 12345);
  EXPECT_EQ(debtors[1].debtor.discountHundredths, 200);
  EXPECT_EQ(debtors[1].debtor.notes, "Notiz");

  // One return value carries both outcomes: debtor numbers start at 10001, and a refusal is a
  // positive error number below that. This bound is also what makes the cast to 16 bits below
  // lossless.
  const std::int32_t refused = service_->CreateDebtor(":1.1", MakeDebtor(""));
  EXPECT_LT(refused, 10001);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(service_->GetErrorText(":1.1", static_cast<std::int16_t>(refused)),
            "Die Bezeichnung des Debitors fehlt.");
  EXPECT_EQ(books_->Debtors().size(), 2u);
}

TEST_F(HostServiceTest, CreateDebtorFillsAGapAboveExistingAccounts) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // The numbers are taken in the accounts table alone, without debtor records. The search must
  // therefore look at accounts: after 10001 and 10002 it finds 10003, then skips the occupied
  // 10004 and gives 10005.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO accounts (number, name) VALUES (10001, 'a'), (10002, 'b'), "
                         "(10004, 'd')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(service_->CreateDebtor(":1.1", MakeDebtor("C")), 10003);
  EXPECT_EQ(service_->CreateDebtor(":1.1", MakeDebtor("E")), 10005);
}

TEST_F(HostServiceTest, TextsReachSqlOnlyAsValues) {
  // If this text were pasted into a statement, its quote would end the literal and the rest would
  // run as SQL. As a bound value it is merely a range name that doesn't exist, or a designation
  // that is stored unchanged.
  const std::string hostile = "RE'; DROP TABLE ranges; --";
  EXPECT_EQ(service_->GetDocumentNumber(hostile), 0);
  EXPECT_FALSE(service_->IncrementDocumentNumber(hostile));
  EXPECT_EQ(service_->CreateDebtor(":1.1", MakeDebtor(hostile)), 10001);
  EXPECT_EQ(books_->Debtors().at(0).debtor.designation, hostile);
  // Reading RE once more proves that the ranges table still exists and that the failed increment
  // moved nothing.
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 170);
}

TEST_F(HostServiceTest, BooksAreInWalModeAndRefuseToBeCreatedTwice) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // WAL mode is recorded in the database file, so a connection that never set it reports it too.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
  // Creating over existing books must fail instead of overwriting them, and opening a missing file
  // must fail instead of leaving an empty database there, which is what a plain sqlite3_open would
  // allow.
  EXPECT_THROW(Books::Create(path_, 2013, false), SqliteError);
  EXPECT_THROW(Books(folder_.Path() + "/missing.db"), SqliteError);
}

TEST_F(HostServiceTest, BatchThatFailsWhileStoringLeavesNothingBehind) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // The trigger fires on the third line, so the head line and the first split line of the sale are
  // already inserted when the abort comes. Only a transaction around the whole batch can take them
  // back.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER full_disk BEFORE INSERT ON batch WHEN NEW.line = 3 "
                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_THROW(service_->AddBookingsToBatch(":1.1", kSale), SqliteError);
  EXPECT_TRUE(books_->BatchTexts().empty());
  // The purchase has a single line and doesn't set off the trigger. Its success shows that the
  // failed call left no transaction open.
  EXPECT_EQ(service_->AddBookingsToBatch(":1.1", kPurchase), 0);  // the books still work
  EXPECT_EQ(books_->BatchTexts(), std::vector<std::string>{kPurchase});
}

namespace {

TEST(DebtorPostcode, GermanCodesBelow10000KeepFiveDigits) {
  struct Case {
    const char* code;
    const char* country;
    const char* stored;
  };
  // Zeros are added when the country is empty or is a German name on its own, ignoring case and
  // surrounding blanks, and the code is a number from 1 to 9999. So 1067 becomes 01067, while 0,
  // -5 and codes that already have five digits stay as they are. "Deutschland (Ost)" isn't an
  // exact match and gets no zero.
  const Case cases[] = {
      {"1067", "Deutschland", "01067"},
      {"1067", "", "01067"},
      {"1067", "DE", "01067"},
      {"1067", "germany", "01067"},
      {"1067", " Deutschland ", "01067"},
      {"1", "DE", "00001"},
      {"9999", "DE", "09999"},
      {"10115", "DE", "10115"},
      {"1067", "Österreich", "1067"},
      {"1067", "Nederland", "1067"},
      {"1067", "Deutschland (Ost)", "1067"},
      {"0", "Deutschland", "0"},
      {"-5", "DE", "-5"},
      {"01067", "DE", "01067"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Books::PostcodeText(c.code, c.country), c.stored) << c.code << " " << c.country;
  }
}

}  // namespace

TEST_F(HostServiceTest, GermanPostcodeIsStoredWithItsLeadingZero) {
  // The number 1067 has lost the zero of 01067, and only the country tells whether one is due. The
  // Austrian 1010 is a complete four-digit code and must not be padded.
  Books::Debtor german = MakeDebtor("Dresden");
  german.postcode = 1067;
  german.country = "Deutschland";
  Books::Debtor austrian = MakeDebtor("Wien");
  austrian.postcode = 1010;
  austrian.country = "Österreich";
  ASSERT_EQ(service_->CreateDebtor(":1.1", german), 10001);
  ASSERT_EQ(service_->CreateDebtor(":1.1", austrian), 10002);

  const auto debtors = books_->Debtors();
  ASSERT_EQ(debtors.size(), 2u);
  // The record offers both forms: postcode is the text to show, and debtor.postcode is the number
  // as it was passed in.
  EXPECT_EQ(debtors[0].postcode, "01067");
  EXPECT_EQ(debtors[0].debtor.postcode, 1067);
  EXPECT_EQ(debtors[1].postcode, "1010");

  // The books hold the text itself, for any other reader of the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT postcode FROM debtors ORDER BY number", -1, &statement,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "01067");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Books made while the postcode column held numbers show the five digits all the same.
TEST_F(HostServiceTest, BooksWithANumericPostcodeColumnShowFiveDigits) {
  // Closes this connection before the table is replaced through another one. The service was built
  // on the old Books object, so it has to be rebuilt after the books are opened again and must not
  // be used in between.
  books_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // SQLite converts the text 04109 to the number 4109 in a column of INTEGER affinity, so a column
  // declared this way can't hold the leading zero.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE old AS SELECT * FROM debtors; DROP TABLE debtors; "
                         "CREATE TABLE debtors (number INTEGER PRIMARY KEY, arg1 INTEGER, "
                         "designation TEXT, customer_number TEXT, salutation TEXT, company TEXT, "
                         "name TEXT, addition TEXT, street TEXT, postcode INTEGER NOT NULL, "
                         "city TEXT, country TEXT, contact_person TEXT, phone TEXT, fax TEXT, "
                         "email TEXT, bank TEXT, bank_code TEXT, account_number TEXT, "
                         "iban_swift TEXT, term_days INTEGER, discount_days INTEGER, "
                         "discount_hundredths INTEGER, notes TEXT, direct_debit INTEGER)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  books_.emplace(path_);
  service_.emplace(*books_);
  Books::Debtor german = MakeDebtor("Leipzig");
  german.postcode = 4109;
  ASSERT_EQ(service_->CreateDebtor(":1.1", german), 10001);
  ASSERT_EQ(books_->Debtors().size(), 1u);
  EXPECT_EQ(books_->Debtors()[0].postcode, "04109");
}

namespace {

// Runs literal SQL on the books file through a connection of its own, as another program would.
void ExecuteOn(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // In a helper, ASSERT_EQ only returns from the helper: the calling test goes on, already marked
  // as failed. The check of the statement is an EXPECT so that the connection is closed in either
  // case.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace

// PostBatch stores the records and advances the range together, or does neither.
TEST(HostServicePostBatch, StoresAndAdvancesTogetherOrNotAtAll) {
  // One row of the table: the arguments of PostBatch, its expected result, and what the books must
  // hold afterwards. On a refusal storedLines is 0 and nextNumber is the number the range had
  // before the call.
  struct Case {
    const char* name;
    const char* prepareSql;  // nullptr: the demo books as made
    std::string records, range;
    std::int32_t first, count;
    std::vector<std::string> codes;
    std::int16_t result;
    std::size_t storedLines;
    std::int32_t nextNumber;  // of RE afterwards
  };
  const std::string two = Two(170);
  // The codes go with the rows by position. Empty ones are allowed: they count as one per row but
  // are not filed.
  const std::vector<std::string> a{"A"}, ab{"A", "B"}, abc{"A", "B", "C"}, none{"", ""};
  const std::vector<std::string> lineFeed{"A", "B\nC"}, tooLong{std::string(4001, 'A'), "B"};
  const auto kCount = err::kPostingCount;
  const auto kCode = err::kTransactionCode;
  // 2147483647 is the largest 32-bit signed number. Posting it would require a next number that
  // the range can't hold, so the batch is refused although the number itself is valid.
  const char* lastNumber = "UPDATE ranges SET next_number = 2147483647 WHERE name = 'RE'";
  // Some rows break two rules and so fix the order of the checks. "bad line" cuts the first digit
  // off a date and is numbered 172 where 170 is due, yet the date is reported. "a number past the
  // last" fails on the unreadable 2147483648 before the count is judged.
  const Case cases[] = {
      {"range still at the first number", nullptr, two, "RE", 170, 2, ab, 0, 4, 172},
      {"rows without codes", nullptr, two, "RE", 170, 2, none, 0, 4, 172},
      {"range moved on by another posting", nullptr, Two(169), "RE", 169, 2, ab, err::kRangeMoved,
       0, 170},
      {"count above the head lines", nullptr, two, "RE", 170, 3, abc, kCount, 0, 170},
      {"count below the head lines", nullptr, two, "RE", 170, 1, a, kCount, 0, 170},
      {"fewer codes than rows", nullptr, two, "RE", 170, 2, a, kCount, 0, 170},
      {"more codes than rows", nullptr, two, "RE", 170, 2, abc, kCount, 0, 170},
      {"code with a line feed", nullptr, two, "RE", 170, 2, lineFeed, kCode, 0, 170},
      {"code too long", nullptr, two, "RE", 170, 2, tooLong, kCode, 0, 170},
      {"negative count", nullptr, "", "RE", 170, -1, {}, kCount, 0, 170},
      {"unknown range", nullptr, two, "XX", 0, 2, ab, err::kUnknownRange, 0, 170},
      {"bad line", nullptr, kPurchase + "\n" + kPurchase.substr(1), "RE", 170, 2, ab, err::kDate, 0,
       170},
      {"empty run, no range chosen", nullptr, "", "", 0, 0, {}, 0, 0, 170},
      {"range at its last number", lastNumber, Purchase("RE", 2147483647), "RE", 2147483647, 1, a,
       kCount, 0, 2147483647},
      {"a number past the last", lastNumber,
       Purchase("RE", 2147483647) + "\n" + Purchase("RE", 2147483648), "RE", 2147483647, 2, ab,
       err::kDocumentNumber, 0, 2147483647},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case is needed because the accepted cases advance RE from 170 to 172,
    // which would make the cases after them fail.
    TempFolder folder;
    const std::string path = folder.Path() + "/books.db";
    Books::Create(path, 2012, true);
    if (c.prepareSql) ExecuteOn(path, c.prepareSql);
    Books books(path);
    HostService service(books);
    EXPECT_EQ(service.PostBatch(":1.1", c.records, c.range, c.first, c.count, c.codes), c.result);
    EXPECT_EQ(books.BatchTexts().size(), c.storedLines);
    // Codes are stored exactly when the batch is, each with its row's number.
    const bool stored = c.result == 0 && c.storedLines > 0;
    // The empty string is asked for as well, to show that rows without codes leave no entry that a
    // later empty code would match.
    const auto known = service.FindPostedTransactions({"A", "B", "C", ""});
    // stored has to be tested first: the cases with a count of 0 or -1 have no codes, and codes[0]
    // on an empty vector is undefined.
    EXPECT_EQ(known, stored && c.codes[0] == "A"
                         ? (std::vector<Books::PostedCode>{{"A", "RE", 170}, {"B", "RE", 171}})
                         : std::vector<Books::PostedCode>{});
    EXPECT_EQ(service.GetDocumentNumber("RE"), c.nextNumber);
  }
}

TEST_F(HostServiceTest, RangeMovedTextSaysToStartAgain) {
  ASSERT_TRUE(service_->IncrementDocumentNumber("RE"));  // another posting came first
  // RE stands at 171 by now, so a posting prepared from 170 comes too late. The first number
  // passed in is compared with the range's current one, which stops two postings from using the
  // same numbers.
  const std::int16_t number = service_->PostBatch(":1.1", Purchase("RE", 170), "RE", 170, 1, {"A"});
  ASSERT_EQ(number, err::kRangeMoved);
  EXPECT_EQ(service_->GetErrorText(":1.1", number),
            "Der Belegkreis ist inzwischen weitergezählt worden: Eine andere "
            "Buchungseinstellung ist zuvorgekommen. Es wurde nichts eingestellt. Bitte starten "
            "Sie die Buchungseinstellung erneut.");
  // Started again from the current number, it goes through.
  EXPECT_EQ(service_->PostBatch(":1.1", Purchase("RE", 171), "RE", 171, 1, {"A"}), 0);
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 172);
}

TEST_F(HostServiceTest, PostBatchThatFailsWhileStoringKeepsTheRange) {
  // The sale's third line sets off the abort, when two lines are already inserted and the posting
  // is under way.
  ExecuteOn(path_,
            "CREATE TRIGGER full_disk BEFORE INSERT ON batch WHEN NEW.line = 3 "
            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  EXPECT_THROW(service_->PostBatch(":1.1", Sale("RE", 170), "RE", 170, 1, {"A"}), SqliteError);
  EXPECT_TRUE(books_->BatchTexts().empty());
  // The range still stands at 170, so the same posting can be repeated with the same numbers.
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 170);
}

// PostBatch files the range's advance and the codes under first_number, first_number + 1, ...: a
// head line that names another range or number would leave them under numbers that no stored
// line carries. Such a batch is refused whole; the books stay as they were.
TEST(HostServicePostBatch, HeadLinesMustBeTheRangesNextNumbersInOrder) {
  struct Case {
    const char* name;
    std::string records;
    std::int32_t first, count;
    std::int16_t result;
    std::string text;  // GetErrorText's answer begins with it
  };
  const auto kHeads = err::kHeadLineNumbering;
  const std::string rangeText = "Fehler in Buchungszeile ";
  const Case cases[] = {
      {"first row in another range", Purchase("PP", 170) + "\n" + Sale("RE", 171), 170, 2, kHeads,
       rangeText + "1: Feld 3 nennt nicht den Belegkreis der Buchungseinstellung."},
      {"a later row in another range", Sale("RE", 170) + Purchase("PP", 171), 170, 2, kHeads,
       rangeText + "4: Feld 3 nennt nicht den Belegkreis"},
      {"both rows numbered 5", Purchase("RE", 5) + "\n" + Purchase("RE", 5), 170, 2, kHeads,
       rangeText + "1: Feld 4 enthält nicht die Belegnummer, die dieser Kopfzeile zusteht."},
      {"a number twice", Purchase("RE", 170) + "\n" + Purchase("RE", 170), 170, 2, kHeads,
       rangeText + "2: Feld 4"},
      {"a number left out", Sale("RE", 170) + Purchase("RE", 172), 170, 2, kHeads,
       rangeText + "4: Feld 4"},
      {"rows out of order", Sale("RE", 171) + Purchase("RE", 170), 170, 2, kHeads,
       rangeText + "1: Feld 4"},
      {"numbered from the range's number, posted from another", Two(170), 171, 2, kHeads,
       rangeText + "1: Feld 4"},
      {"more rows than counted", Two(170) + Purchase("RE", 172), 170, 2, err::kPostingCount,
       "Die Zahl der Buchungen passt nicht"},
      {"fewer rows than counted", Two(170), 170, 3, err::kPostingCount,
       "Die Zahl der Buchungen passt nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Path() + "/books.db";
    Books::Create(path, 2012, true);
    Books books(path);
    HostService service(books);
    std::vector<std::string> codes;
    // There are as many codes as the count says, so a kPostingCount result can come only from the
    // number of head lines.
    for (std::int32_t row = 0; row < c.count; ++row) codes.push_back("T-" + std::to_string(row));
    const std::int16_t result = service.PostBatch(":1.1", c.records, "RE", c.first, c.count, codes);
    EXPECT_EQ(result, c.result);
    // rfind with position 0 can match only at the start, so this tests for a prefix; the table may
    // give just the beginning of a long text.
    EXPECT_EQ(service.GetErrorText(":1.1", result).rfind(c.text, 0), 0u)
        << service.GetErrorText(":1.1", result);
    EXPECT_TRUE(books.BatchTexts().empty());
    EXPECT_TRUE(books.Batches().empty());
    EXPECT_TRUE(books.PostedCodes().empty());
    // PP is checked too, since two cases name it in a head line: neither the range passed in nor
    // the one named in the line may move.
    const std::vector<std::pair<std::string, std::int32_t>> ranges = {
        {"RE", 170}, {"PP", 1}, {"BA", 1}};
    std::vector<std::pair<std::string, std::int32_t>> after;
    for (const Books::Range& range : books.Ranges())
      after.push_back({range.name, range.nextNumber});
    EXPECT_EQ(after, ranges);
  }
}

// Split lines carry no range and no number: a batch of sales and purchases numbered in order is
// stored, and each code is filed under the number its head line carries.
TEST(HostServicePostBatch, SplitLinesBetweenHeadLinesAreAccepted) {
  TempFolder folder;
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  Books books(path);
  HostService service(books);
  // The sales bring their own line feeds and the purchase needs one added. That makes 3 + 1 + 3 =
  // 7 stored lines but 3 rows, and it is the rows that use up numbers: 170 + 3 = 173.
  const std::string records = Sale("RE", 170) + Purchase("RE", 171) + "\n" + Sale("RE", 172);
  ASSERT_EQ(service.PostBatch(":1.1", records, "RE", 170, 3, {"A", "B", "C"}), 0);
  EXPECT_EQ(books.BatchTexts().size(), 7u);
  EXPECT_EQ(service.GetDocumentNumber("RE"), 173);
  EXPECT_EQ(service.FindPostedTransactions({"A", "B", "C"}),
            (std::vector<Books::PostedCode>{{"A", "RE", 170}, {"B", "RE", 171}, {"C", "RE", 172}}));
  const auto batches = books.Batches();
  ASSERT_EQ(batches.size(), 1u);
  // rows counts head lines, not stored lines, so it agrees with the numbers from 170 to 172.
  EXPECT_EQ(batches[0].rows, 3);
  EXPECT_EQ(batches[0].firstNumber, 170);
  EXPECT_EQ(batches[0].lastNumber, 172);
  // Another caller asking for the number learns what it means, without a line.
  EXPECT_EQ(
      service.GetErrorText(":1.9", err::kHeadLineNumbering)
          .rfind("Fehler in einer Buchungszeile: Belegkreis oder Belegnummer einer Kopfzeile", 0),
      0u);
}

// AddBookingsToBatch numbers nothing and checks no order: its callers number their lines
// themselves, as before.
TEST_F(HostServiceTest, AddBookingsToBatchTakesAnyNumbers) {
  // The number 5 is used twice, in two ranges and far from RE's 170. Both lines are stored and RE
  // doesn't move, so advancing the range stays with the caller.
  EXPECT_EQ(service_->AddBookingsToBatch(":1.1", Purchase("RE", 5) + "\n" + Purchase("PP", 5)), 0);
  EXPECT_EQ(books_->BatchTexts().size(), 2u);
  EXPECT_EQ(service_->GetDocumentNumber("RE"), 170);
}
