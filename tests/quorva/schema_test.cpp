#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Books.h"
#include "Schema.h"
#include "Sqlite.h"
#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"

// The books' schema version: new books carry the current one; books from before the version was
// kept, and books of the version before this one, open, are brought up to it and keep every
// value; books of a newer quorva and files that hold no books are refused untouched.

namespace {

int UserVersion(const std::string& path) {
  Database db(path, Database::Mode::OpenExisting);
  Statement s(db.Handle(), "PRAGMA user_version");
  s.Step();
  return static_cast<int>(s.Int(0));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string JournalMode(const std::string& path) {
  Database db(path, Database::Mode::ReadOnly);
  Statement s(db.Handle(), "PRAGMA journal_mode");
  s.Step();
  return s.Text(0);
}

// Books at `path` from a dump in the test data.
void LoadDump(const std::string& dump, const std::string& path) {
  const auto loaded =
      RunProcess({"/usr/bin/sqlite3", path, ".read '" BRISOLUX_TEST_DATA "/" + dump + "'"});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
}

class Schema : public ::testing::Test {
 protected:
  // Books from the dump of unversioned books, as quorva made them before it kept the version.
  void MakeUnversionedBooks() {
    ASSERT_NO_FATAL_FAILURE(LoadDump("books-unversioned.sql", path_));
    Database db(path_, Database::Mode::OpenExisting);
    // The outputs that the module ignores, in the columns of that time, so that the step that
    // renames them is seen to keep their values.
    db.Execute(
        "UPDATE accounts SET out2 = 2, out3 = 3, out5 = 5, out7 = 7, out8 = 8, out9 = 'neun', "
        "out10 = 'zehn', out11 = 11, ignore_tax_key = 1 WHERE number = 4980");
  }

  TempFolder folder_;
  std::string path_ = folder_.Path() + "/books.db";
};

// The text of a table or index as SQLite keeps it, without what a rebuild or a rename may change
// beside the meaning: white space, quotes around names, the case of key words.
std::string Normalized(std::string sql) {
  std::string out;
  for (char c : sql) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '"') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// The books' layout as SQLite reports it, one line per fact: the version; each table and index
// by name with its normalized text; each table's columns (position, name, type, not null,
// default, key); each index's columns and uniqueness.
std::vector<std::string> LayoutOf(const std::string& path) {
  Database db(path, Database::Mode::OpenExisting);
  std::vector<std::string> layout = {"version " + std::to_string(UserVersion(path))};
  Statement objects(db.Handle(),
                    "SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_master "
                    "ORDER BY type, name");
  while (objects.Step()) {
    const std::string type = objects.Text(0), name = objects.Text(1);
    layout.push_back(type + " " + name + " on " + objects.Text(2) + ": " +
                     Normalized(objects.Text(3)));
    const bool table = type == "table";
    Statement parts(db.Handle(), table ? "SELECT cid, name, type, \"notnull\", "
                                         "COALESCE(dflt_value, '-'), pk FROM pragma_table_xinfo(?1)"
                                       : "SELECT seqno, cid, name, '', '', '' FROM "
                                         "pragma_index_xinfo(?1)");
    parts.Bind(1, name);
    while (parts.Step()) {
      std::string line = "  " + name + ":";
      for (int column = 0; column < 6; ++column) {
        line += ' ';
        line += parts.Text(column);
      }
      layout.push_back(line);
    }
  }
  Statement unique(db.Handle(),
                   "SELECT m.name, l.name, l.\"unique\", l.origin, l.partial FROM sqlite_master m, "
                   "pragma_index_list(m.name) l WHERE m.type = 'table' ORDER BY m.name, l.name");
  while (unique.Step()) {
    std::string line = "index of";
    for (int column = 0; column < 5; ++column) {
      line += ' ';
      line += unique.Text(column);
    }
    layout.push_back(line);
  }
  return layout;
}

}  // namespace

// Books brought up by the steps end in the layout of new books, from the oldest layout and from
// books made new at the version before this one: the steps and today's tables are written
// apart, and must not drift apart.
TEST_F(Schema, UpgradedBooksHaveTheLayoutOfNewBooks) {
  const std::string fresh = folder_.Path() + "/fresh.db";
  Books::Create(fresh, 2012, true);
  { Books opened(fresh); }  // opened as the upgraded books were
  const std::vector<std::string> expected = LayoutOf(fresh);
  for (const char* dump : {"books-unversioned.sql", "books-v4.sql", "books-v5.sql"}) {
    SCOPED_TRACE(dump);
    const std::string upgraded = folder_.Path() + "/" + dump + ".db";
    ASSERT_NO_FATAL_FAILURE(LoadDump(dump, upgraded));
    { Books opened(upgraded); }
    EXPECT_EQ(LayoutOf(upgraded), expected);
  }
  // The comparison sees columns, their defaults and types, and indexes.
  for (const char* fact :
       {"  books: 2 last_batch INTEGER 1 0 0", "  debtors: 9 postcode TEXT 1 - 0",
        "  batch: 1 batch_number INTEGER 1 - 0", "  batch: 14 reserved_text_10 TEXT 1 - 0",
        "index of ranges sqlite_autoindex_ranges_1 1 u 0", "  posted_codes_by_code: 0 1 code   ",
        "  posted_codes: 5 gross_cents INTEGER 0 - 0",
        "  posted_codes_by_batch: 0 2 batch_number   "})
    EXPECT_NE(std::find(expected.begin(), expected.end(), fact), expected.end()) << fact;
}

TEST_F(Schema, NewBooksCarryTheCurrentVersion) {
  Books::Create(path_, 2012, false);
  EXPECT_EQ(UserVersion(path_), schema::kVersion);
  Books books(path_);
  EXPECT_EQ(books.BookingYear(), 2012);
}

TEST_F(Schema, UnversionedBooksOpenAndKeepTheirData) {
  MakeUnversionedBooks();
  ASSERT_EQ(UserVersion(path_), 0);

  for (int opening = 0; opening < 2; ++opening) {  // the second opening finds nothing to do
    Books books(path_);
    EXPECT_EQ(books.BookingYear(), 2012);

    const std::vector<Books::Range> ranges = books.Ranges();
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].name, "RE");
    EXPECT_EQ(ranges[0].nextNumber, 172);

    const auto paypal = books.FindAccount(1210);
    ASSERT_TRUE(paypal);
    EXPECT_EQ(paypal->name, "PayPal");
    EXPECT_EQ(paypal->balanceCents, 123456);
    EXPECT_EQ(books.FindAccount(8400)->taxKey, 3);
    const auto supplies = books.FindAccount(4980);
    ASSERT_TRUE(supplies);
    EXPECT_EQ(supplies->reserved2, 2);
    EXPECT_EQ(supplies->reserved3, 3);
    EXPECT_EQ(supplies->ignoreTaxKey, 1);
    EXPECT_EQ(supplies->reserved5, 5);
    EXPECT_EQ(supplies->reserved7, 7);
    EXPECT_EQ(supplies->reserved8, 8);
    EXPECT_EQ(supplies->reservedText9, "neun");
    EXPECT_EQ(supplies->reservedText10, "zehn");
    EXPECT_EQ(supplies->reserved11, 11);

    const std::vector<std::string> batch = books.BatchTexts();
    ASSERT_EQ(batch.size(), 4u);
    EXPECT_EQ(batch[3], R"(;;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR")");
    EXPECT_EQ(books.BatchCount(), 1u);

    const auto debtors = books.Debtors();
    ASSERT_EQ(debtors.size(), 1u);
    EXPECT_EQ(debtors[0].number, 10001);
    EXPECT_EQ(debtors[0].debtor.designation, "Erika Mustermann");
    EXPECT_EQ(debtors[0].debtor.postcode, 1067);
    EXPECT_EQ(debtors[0].postcode, "01067");  // a German code stored as a number regains its zero
    EXPECT_EQ(debtors[0].debtor.ibanSwift, "DE02120300000000202051");
    EXPECT_EQ(debtors[0].debtor.directDebit, 1);
    EXPECT_EQ(UserVersion(path_), schema::kVersion);
  }
}

TEST_F(Schema, MigratedBooksTakeNewDebtorsAndBatches) {
  MakeUnversionedBooks();
  Books books(path_);
  Books::Debtor debtor;
  debtor.designation = "Max Muster";
  EXPECT_EQ(books.CreateDebtor(debtor), 10002);
  EXPECT_EQ(books.Debtors().at(1).debtor.designation, "Max Muster");
  EXPECT_TRUE(books.IncrementDocumentNumber("RE"));
  EXPECT_EQ(books.DocumentNumber("RE"), 173);
}

// Books from before transaction codes were kept get the table for them: a batch posted after the
// migration remembers its codes, and the batch stored before lists with none.
TEST_F(Schema, MigratedBooksRememberTransactionCodes) {
  MakeUnversionedBooks();
  Books books(path_);
  EXPECT_TRUE(books.FindPostedCodes({"T-1"}).empty());
  const auto parsed = ParseRecords(
      R"(05.03.2012;14.03.2012;"RE";172;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")",
      books.LookupContext());
  const auto* lines = std::get_if<std::vector<RecordLine>>(&parsed);
  ASSERT_TRUE(lines);
  ASSERT_EQ(books.PostBatch(*lines, "RE", 172, 1, {"T-1"}), Books::PostOutcome::Stored);
  EXPECT_EQ(books.FindPostedCodes({"T-1"}), (std::vector<Books::PostedCode>{{"T-1", "RE", 172}}));
  const auto batches = books.Batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].codes, 0);
  EXPECT_EQ(batches[1].codes, 1);
  EXPECT_EQ(batches[1].number, 2);  // counted on from the batch stored before
}

// Books of version 4 hold lines of four batches, the last one removed, and the codes of two; the
// upgrade names the columns anew and keeps all of it: `show` prints what quorva of version 4
// printed for these books, and the books go on counting batches from where they were.
TEST_F(Schema, Version4BooksKeepTheirBatchesAndCodes) {
  ASSERT_NO_FATAL_FAILURE(LoadDump("books-v4.sql", path_));
  ASSERT_EQ(UserVersion(path_), 4);
  const struct {
    const char* what;
    std::string shown;
  } kShownByVersion4[] = {
      {"batches",
       "1\t4\t2\tRE\t170\t171\t05.03.2012\t06.03.2012\t2\n"
       "2\t1\t1\tPP\t1\t1\t07.03.2012\t07.03.2012\t0\n"
       "3\t2\t2\tRE\t172\t173\t08.03.2012\t09.03.2012\t1\n"},
      {"codes", "T-1\tRE\t170\t1\nT-2\tRE\t171\t1\nT-3\tRE\t172\t3\n"},
      {"batch",
       R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";-1.234,56;3400;1210;0;"";"";"EUR")"
       "\n"
       R"(06.03.2012;14.03.2012;"RE";171;"Verkauf 1";1.199,56;1210;0;0;"";"";"EUR")"
       "\n"
       R"(;;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR")"
       "\n"
       R"(;;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR")"
       "\n"
       R"(07.03.2012;14.03.2012;"PP";1;"Umbuchung";50,00;1360;1210;0;"K-10";"X-11";"EUR")"
       "\n"
       R"(08.03.2012;15.03.2012;"RE";172;"Bestellung 4712";-10,00;3400;1210;0;"";"";"EUR")"
       "\n"
       R"(09.03.2012;15.03.2012;"RE";173;"Bestellung 4713";-20,00;4980;1210;0;"";"";"EUR")"
       "\n"},
      {"ranges", "RE\t175\nPP\t1\nBA\t1\n"},
  };
  for (const auto& [what, shown] : kShownByVersion4) {  // read through an upgraded copy
    const auto result = RunProcess({QuorvaExecutable(), "show", what, path_});
    EXPECT_EQ(result.exitCode, 0) << what << ": " << result.err;
    EXPECT_EQ(result.out, shown) << what;
  }
  ASSERT_EQ(UserVersion(path_), 4);  // `show` writes nothing

  Books books(path_);
  ASSERT_EQ(UserVersion(path_), schema::kVersion);
  {  // the texts of fields 10 and 11 under their columns' new names, in their batch
    Database db(path_, Database::Mode::OpenExisting);
    Statement s(db.Handle(),
                "SELECT batch_number, reserved_text_10, reserved_text_11 FROM batch "
                "WHERE reserved_text_10 <> '' OR reserved_text_11 <> ''");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Int(0), 2);
    EXPECT_EQ(s.Text(1), "K-10");
    EXPECT_EQ(s.Text(2), "X-11");
    EXPECT_FALSE(s.Step());
  }
  const auto parsed = ParseRecords(
      R"(11.03.2012;16.03.2012;"RE";175;"Bestellung 4715";-1,00;3400;1210;0;"";"";"EUR")",
      books.LookupContext());
  const auto* lines = std::get_if<std::vector<RecordLine>>(&parsed);
  ASSERT_TRUE(lines);
  ASSERT_EQ(books.PostBatch(*lines, "RE", 175, 1, {"T-5"}), Books::PostOutcome::Stored);
  const auto batches = books.Batches();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches.back().number, 5);  // the removed batch 4 is not given again
  EXPECT_EQ(batches.back().codes, 1);
  // A batch from before the upgrade goes with its codes, found through the renamed column.
  ASSERT_TRUE(books.RemoveBatch(1));
  EXPECT_EQ(books.FindPostedCodes({"T-1", "T-2", "T-3", "T-5"}),
            (std::vector<Books::PostedCode>{{"T-3", "RE", 172}, {"T-5", "RE", 175}}));
  EXPECT_EQ(books.BatchCount(), 3u);
}

// Books of version 5 hold the codes of a payout and a purchase, without amounts. Upgraded, they
// keep them as codes alone: each still answers every row of its code, so a payout's reversal
// that shares its code counts as posted as before, while rows posted from now on are told apart
// by their amounts.
TEST_F(Schema, Version5BooksKeepTheirCodesForEveryRowOfTheCode) {
  ASSERT_NO_FATAL_FAILURE(LoadDump("books-v5.sql", path_));
  ASSERT_EQ(UserVersion(path_), 5);
  const auto shown = RunProcess({QuorvaExecutable(), "show", "codes", path_});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, "7AB12345CD6789012\tRE\t170\t1\nT-2\tRE\t171\t1\n");
  ASSERT_EQ(UserVersion(path_), 5);

  Books books(path_);
  ASSERT_EQ(UserVersion(path_), schema::kVersion);
  const auto parsed =
      ParseRecords(R"(10.03.2012;16.03.2012;"RE";172;"Auszahlung";50,00;1360;1210;0;"";"";"EUR")",
                   books.LookupContext());
  const auto* lines = std::get_if<std::vector<RecordLine>>(&parsed);
  ASSERT_TRUE(lines);
  const std::vector<std::int64_t> gross = {-5000};
  ASSERT_EQ(books.PostBatch(*lines, "RE", 172, 1, {"8CD"}, gross), Books::PostOutcome::Stored);
  const std::vector<std::string> codes = {"7AB12345CD6789012", "7AB12345CD6789012", "T-2", "8CD",
                                          "8CD"};
  const std::vector<std::int64_t> asked = {-19990, 19990, 1, -5000, 5000};
  EXPECT_EQ(books.FindPostedRows(codes, asked),
            (Books::PostedRows{{0, {"7AB12345CD6789012", "RE", 170}},
                               {1, {"7AB12345CD6789012", "RE", 170}},
                               {2, {"T-2", "RE", 171}},
                               {3, {"8CD", "RE", 172}}}));
}

// As before, except that the German postcode stored as a number is shown with its leading zero.
TEST_F(Schema, UnversionedBooksShowTheirDebtorsThroughTheCommandLine) {
  MakeUnversionedBooks();
  const auto shown = RunProcess({QuorvaExecutable(), "show", "debtors", path_});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "10001\t1\tErika Mustermann\tK-7\tFrau\tMuster GmbH\tErika Mustermann\t2. OG\t"
            "Hauptstraße 1\t01067\tDresden\tDE\tMax Muster\t0351 1234\t0351 1235\t"
            "erika@example.org\tSparkasse\t85050300\t1234567\tDE02120300000000202051\t14\t7\t200\t"
            "aus PayPal\t1\n");
}

// A version this quorva does not know, newer or one that no quorva writes, is refused before
// anything is written, in process and by every command that opens books, with a German message
// and status 1; the file keeps every byte.
TEST_F(Schema, BooksOfAnUnknownVersionAreRefusedUntouched) {
  const std::string services = folder_.Path() + "/data";
  const std::vector<std::string> environment = {
      "XDG_DATA_HOME=" + services,
      // `serve` must fail on the books, not get as far as a bus.
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.Path() + "/no-bus"};
  const std::vector<std::vector<std::string>> commands = {
      {"show", "batch", path_}, {"show", "debtors", path_}, {"remove-batch", path_, "1"},
      {"journalize", path_},    {"register", path_},        {"serve", path_}};
  for (const int version : {-1, -2147483647 - 1, schema::kVersion + 1, 1000}) {
    SCOPED_TRACE(version);
    std::filesystem::remove(path_);
    Books::Create(path_, 2012, true);
    {
      Database db(path_, Database::Mode::OpenExisting);
      db.Execute("PRAGMA user_version = " + std::to_string(version));
    }
    const std::string bytes = ReadBytes(path_);
    try {
      Books books(path_);
      ADD_FAILURE() << "books of an unknown version were opened";
    } catch (const schema::UnknownVersion& error) {
      EXPECT_EQ(error.Version(), version);
    }
    for (const auto& command : commands) {
      std::vector<std::string> argv = {QuorvaExecutable()};
      argv.insert(argv.end(), command.begin(), command.end());
      const auto result = RunProcess(argv, environment);
      EXPECT_EQ(result.exitCode, 1) << command[0] << ": " << result.err;
      EXPECT_EQ(result.err,
                "quorva: " + path_ + ": Die Bücher haben die Schemaversion " +
                    std::to_string(version) +
                    (version > 0 ? " eines neueren quorva" : ", die kein quorva schreibt") +
                    "; dieses quorva kennt die Versionen 0 bis " +
                    std::to_string(schema::kVersion) + ". Die Datei wurde nicht verändert.\n")
          << command[0];
      EXPECT_EQ(ReadBytes(path_), bytes) << command[0];
    }
    EXPECT_FALSE(std::filesystem::exists(services)) << "registered";
  }
}

TEST_F(Schema, AFileWithoutBooksIsRefusedAndLeftUnversioned) {
  {
    Database db(path_, Database::Mode::CreateNew);
    db.Execute("CREATE TABLE notes (text TEXT)");
  }
  EXPECT_THROW(Books books(path_), SqliteError);
  EXPECT_EQ(UserVersion(path_), 0);
}

TEST_F(Schema, AStepThatFailsLeavesTheBooksAsTheyWere) {
  MakeUnversionedBooks();
  {
    Database db(path_, Database::Mode::OpenExisting);
    db.Execute("ALTER TABLE accounts RENAME COLUMN out11 TO spare");  // the last rename fails
  }
  EXPECT_THROW(Books books(path_), SqliteError);
  EXPECT_EQ(UserVersion(path_), 0);
  Database db(path_, Database::Mode::OpenExisting);
  Statement s(db.Handle(), "SELECT out2, out9 FROM accounts WHERE number = 4980");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 2);
  EXPECT_EQ(s.Text(1), "neun");
}

// `show` only reads: books in rollback-journal mode stay in it, and a file that holds no books
// (a foreign SQLite file, with or without a version of its own) is refused as it is, never
// switched to WAL.
TEST_F(Schema, ShowKeepsTheFileAndItsJournalMode) {
  struct Case {
    const char* name;
    const char* sql;
    int exitCode;
  };
  const Case cases[] = {
      {"books in rollback mode", nullptr, 0},
      {"a foreign file", "CREATE TABLE notes (text TEXT)", 1},
      {"a foreign file with a version", "CREATE TABLE notes (text TEXT); PRAGMA user_version = 3",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path_);
    if (c.sql) {
      Database db(path_, Database::Mode::CreateNew);
      db.Execute(c.sql);
    } else {
      Books::Create(path_, 2012, true);
      Database db(path_, Database::Mode::OpenExisting);
      db.Execute("PRAGMA journal_mode=DELETE");
    }
    const std::string bytes = ReadBytes(path_);
    const auto shown = RunProcess({QuorvaExecutable(), "show", "ranges", path_});
    EXPECT_EQ(shown.exitCode, c.exitCode) << shown.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(shown.out, "RE\t170\nPP\t1\nBA\t1\n");
    }
    EXPECT_EQ(JournalMode(path_), "delete");
    EXPECT_EQ(ReadBytes(path_), bytes);
  }
}

// Books that the user may read but not write, in a folder they may not write either (a backup,
// another user's books): `show` reads them, and leaves no file beside them. Root writes whatever
// it likes, so as root the command runs as the user nobody.
TEST_F(Schema, ShowReadsBooksThatMayNotBeWritten) {
  Books::Create(path_, 2012, true);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  const auto readAndEnter =
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
      std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
      std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
  std::filesystem::permissions(folder_.Path(), readAndEnter);
  std::vector<std::string> argv;
  if (geteuid() == 0)
    argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  argv.insert(argv.end(), {QuorvaExecutable(), "show", "ranges", path_});
  const auto shown = RunProcess(argv);
  std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, "RE\t170\nPP\t1\nBA\t1\n");
  EXPECT_FALSE(std::filesystem::exists(path_ + "-shm"));
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
}
