/*
 * Runs the command-line program as a child process and compares exit code, output and error text,
 * with books in a temporary folder that each test has to itself. Exit code 2 stands for a wrong
 * command line, 1 for a command that failed, 0 for success. Where stored batches are needed, tests
 * post them in-process through HostService and then look at the same file through the program's
 * show commands. The service file is checked in two ways: by its exact text, and by letting a
 * private bus activate the host from it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Books.h"
#include "HostService.h"
#include "ServiceFile.h"
#include "Sqlite.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"

namespace {

class QuorvaCli : public ::testing::Test {
 protected:
  // Puts the program's path before the arguments and points XDG_DATA_HOME into the temporary
  // folder, so register and unregister work on a service file there and not on the user's own.
  ProcessResult Quorva(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), QuorvaExecutable());
    env.push_back("XDG_DATA_HOME=" + folder_.Path() + "/data");
    return RunProcess(args, env);
  }
  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
};

}  // namespace

TEST_F(QuorvaCli, WrongCommandLinesExitWithTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each case must name its own fault, not just print the usage text. For a bad value such as
  // "20x2" or "2x", leading digits are not enough: the whole argument has to be a number.
  const std::vector<Case> cases = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command: frobnicate"},
      {{"init", books_}, "--year"},
      {{"init", books_, "--year", "20x2"}, "not a year"},
      {{"init", books_, "--year"}, "--year needs a year"},
      {{"init", "--year", "2012"}, "path of the books"},
      {{"init", books_, "--year", "2012", "--colour"}, "unexpected argument: --colour"},
      {{"show", "ledger", books_}, "not ledger"},
      {{"show", "batch"}, "show needs"},
      {{"remove-batch", books_}, "remove-batch needs"},
      {{"remove-batch", books_, "0"}, "not a batch number"},
      {{"remove-batch", books_, "2x"}, "not a batch number"},
      {{"serve"}, "serve needs"},
      {{"register"}, "register needs"},
      {{"unregister", books_}, "takes no arguments"},
  };
  for (const auto& c : cases) {
    const auto result = Quorva(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Usage:"), std::string::npos);
  }
  // Several of the refused lines are init commands with a valid path, so the arguments must be
  // checked in full before a file is created.
  EXPECT_FALSE(std::filesystem::exists(books_));
}

TEST_F(QuorvaCli, HelpListsEveryCommand) {
  const auto result = Quorva({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* command :
       {"init BOOKS --year YEAR [--demo]", "serve BOOKS", "show batch", "show accounts",
        "show ranges", "show debtors", "show batches", "show codes", "show journal",
        "remove-batch BOOKS NUMBER", "journalize BOOKS [NUMBER]", "register BOOKS", "unregister"})
    EXPECT_NE(result.out.find(command), std::string::npos) << command;
}

TEST_F(QuorvaCli, InitAndShowTheDemoBooks) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012", "--demo"}).exitCode, 0);
  const auto accounts = Quorva({"show", "accounts", books_});
  EXPECT_EQ(accounts.exitCode, 0);
  // The fragments are searched for and not compared with the whole list, so the demo books may
  // hold more accounts. Those that begin with a number and end in a line feed pin down a whole
  // row.
  for (const char* line : {"1210\tPayPal\t123456\t0\t0\n", "1360\tGeldtransit\t0\t0\t0\n",
                           "4970\tNebenkosten des Geldverkehrs\t0\t0\t0\n", "\t3\t0\n"})
    EXPECT_NE(accounts.out.find(line), std::string::npos) << line;
  // The number beside a range is the next one to be given: 170 here, and 173 once 170 to 172 have
  // been posted, as a later test shows.
  EXPECT_EQ(Quorva({"show", "ranges", books_}).out, "RE\t170\nPP\t1\nBA\t1\n");
  EXPECT_EQ(Quorva({"show", "batch", books_}).out, "");
  EXPECT_EQ(Quorva({"show", "debtors", books_}).out, "");

  // A second init, even for another year, must not replace existing books. The command line itself
  // is correct, so the exit code is 1 and not 2.
  const auto again = Quorva({"init", books_, "--year", "2013"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("exists already"), std::string::npos);

  const auto missing = Quorva({"show", "batch", folder_.Path() + "/none.db"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read the books"), std::string::npos);
}

TEST_F(QuorvaCli, RegisterWritesTheServiceFileAndUnregisterRemovesIt) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012"}).exitCode, 0);
  const std::string file = folder_.Path() + "/data/dbus-1/services/Quorva.Document.service";
  ASSERT_EQ(Quorva({"register", books_}).exitCode, 0);
  // The file is compared byte for byte, so an extra line or a missing final line feed fails as
  // well.
  EXPECT_EQ(ReadBytes(file), "[D-BUS Service]\nName=Quorva.Document\nExec=" +
                                 std::string(QuorvaExecutable()) + " serve " + books_ + "\n");
  EXPECT_EQ(Quorva({"unregister"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Quorva({"unregister"}).exitCode, 0);  // nothing to remove is no error

  // The service file was removed just above, so its absence afterwards shows that register looks
  // at the books before it writes anything.
  const auto notBooks = Quorva({"register", folder_.Path() + "/none.db"});
  EXPECT_EQ(notBooks.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// An argument without special characters stays bare. Inside single quotes a quote cannot be
// escaped, so it's becomes 'it'\''s': close the quotes, add an escaped quote, open them again.
TEST(ServiceFile, ExecArgumentsAreQuotedForTheBusParser) {
  EXPECT_EQ(service_file::QuoteArgument("/usr/bin/quorva"), "/usr/bin/quorva");
  EXPECT_EQ(service_file::QuoteArgument("/home/a b/books.db"), "'/home/a b/books.db'");
  EXPECT_EQ(service_file::QuoteArgument("/x/it's.db"), "'/x/it'\\''s.db'");
}

// A line feed in a path would put a second Exec= line into the service file; no command takes a
// path with a control character.
TEST_F(QuorvaCli, PathsWithControlCharactersAreRefused) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012"}).exitCode, 0);
  const std::string services = folder_.Path() + "/data/dbus-1/services";
  // The last path is written as two literals because a hex escape takes in every hex digit that
  // follows: without the break, the b and d of "bd.exe" would become part of \xAE. The byte \xff
  // occurs nowhere in valid UTF-8.
  for (const std::string& bad : {folder_.Path() + "/x\nExec=/bin/sh", folder_.Path() + "/a\tb.db",
                                 folder_.Path() + "/\x1b[2J.db", folder_.Path() + "/bad\xff.db",
                                 folder_.Path() + "/\xE2\x80\xAE"
                                                  "bd.exe"}) {
    const std::vector<std::vector<std::string>> commands = {
        {"init", bad, "--year", "2012"}, {"serve", bad}, {"show", "batch", bad}, {"register", bad}};
    for (const auto& args : commands) {
      SCOPED_TRACE(args[0]);
      const auto result = Quorva(args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find("holds a control character or is not valid UTF-8"),
                std::string::npos)
          << result.err;
      // The first line feed must be the last byte of the message. A path echoed with its raw line
      // feed would break this, so the check also covers how the path is shown.
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
      EXPECT_FALSE(std::filesystem::exists(bad));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(services + "/Quorva.Document.service"));
}

// Books written by an older host may hold control characters; show prints them escaped, one
// record per line, with the tab only between fields.
TEST_F(QuorvaCli, ShowEscapesControlCharactersOfStoredTexts) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012", "--demo"}).exitCode, 0);
  // The texts are put straight into the tables with SQL, since the program's own commands are not
  // the way such characters get in. char() takes the code point in decimal: 27 is escape, 8232 is
  // U+2028 and 133 is U+0085.
  const std::string sql =
      "INSERT INTO batch (batch_number, line, original, split, booking_date, entry_date, range, "
      "text, amount_cents, credit, tax_key, reserved_text_10, reserved_text_11, currency) "
      "VALUES (1, 1, "
      "'a' || char(27) || '[31m' || char(10) || 'b' || char(9) || 'c' || char(8232), 0, '', '', "
      "'', '', 0, 0, 0, '', '', 'EUR'); "
      "UPDATE accounts SET name = 'Kas' || char(13) || 'se' || char(133) WHERE number = 1000;";
  ASSERT_EQ(RunProcess({"/usr/bin/sqlite3", books_, sql}).exitCode, 0);
  EXPECT_EQ(Quorva({"show", "batch", books_}).out, "a\\x1B[31m\\x0Ab\\x09c\\u{2028}\n");
  const auto accounts = Quorva({"show", "accounts", books_}).out;
  EXPECT_NE(accounts.find("1000\tKas\\x0Dse\\u{0085}\t35050\t0\t0\n"), std::string::npos)
      << accounts;
}

// Stored batches are listed one per line, and one can be removed whole, its transaction codes
// with it, in one step; the range's counter stays where it is, and the other batches stay.
TEST_F(QuorvaCli, ListsBatchesAndRemovesOneWithItsCodes) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012", "--demo"}).exitCode, 0);
  const std::string purchase =
      R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
  // One booking of three lines: a head and two splits that add up to it, 1.234,56 - 35,00 =
  // 1.199,56. The empty first fields mark the splits as belonging to the head above them.
  const std::string sale =
      "06.03.2012;14.03.2012;\"RE\";171;\"Verkauf 1\";1.199,56;1210;0;0;\"\";\"\";\"EUR\"\n"
      ";;\"\";;\"Erlöse\";1.234,56;;8400;3;\"\";\"\";\"EUR\"\n"
      ";;\"\";;\"Paypal Gebühren\";-35,00;;4970;0;\"\";\"\";\"EUR\"";
  const std::string later =
      R"(07.03.2012;14.03.2012;"RE";172;"Bestellung 4712";10,00;3400;1210;0;"";"";"EUR")";
  {
    // The block ends the in-process books and service before the program opens the same file from
    // another process.
    Books books(books_);
    HostService service(books);
    // Two bookings, numbers 170 and 171, with one code for each in the same order. The second code
    // is empty, and an empty code is not stored: the list of codes below shows only T-1.
    ASSERT_EQ(service.PostBatch(":1.1", purchase + "\n" + sale, "RE", 170, 2, {"T-1", ""}), 0);
    ASSERT_EQ(service.PostBatch(":1.1", later, "RE", 172, 1, {"T-3"}), 0);
  }
  // The columns are batch number, lines, bookings, range, first and last number, first and last
  // booking date, and number of codes. Batch 1 has 1 + 3 = 4 lines but 2 bookings, since splits do
  // not count as bookings.
  EXPECT_EQ(Quorva({"show", "batches", books_}).out,
            "1\t4\t2\tRE\t170\t171\t05.03.2012\t06.03.2012\t1\n"
            "2\t1\t1\tRE\t172\t172\t07.03.2012\t07.03.2012\t1\n");
  EXPECT_EQ(Quorva({"show", "codes", books_}).out, "T-1\tRE\t170\t1\nT-3\tRE\t172\t2\n");

  const auto removed = Quorva({"remove-batch", books_, "1"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(Quorva({"show", "batches", books_}).out,
            "2\t1\t1\tRE\t172\t172\t07.03.2012\t07.03.2012\t1\n");
  EXPECT_EQ(Quorva({"show", "codes", books_}).out, "T-3\tRE\t172\t2\n");
  EXPECT_EQ(Quorva({"show", "batch", books_}).out, later + "\n");
  // The counter stays at 173 although numbers 170 and 171 are free again; going back would give
  // new bookings numbers that were already used.
  EXPECT_EQ(Quorva({"show", "ranges", books_}).out, "RE\t173\nPP\t1\nBA\t1\n");

  // Removing a batch that is no longer there is an error, unlike unregister, which succeeds with
  // nothing to remove.
  const auto again = Quorva({"remove-batch", books_, "1"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("hold no batch 1"), std::string::npos) << again.err;
}

// A batch's number names it for good: after the last batch is removed, the next one does not
// take its number again.
TEST_F(QuorvaCli, TheNumberOfARemovedBatchIsNotGivenAgain) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012", "--demo"}).exitCode, 0);
  const auto purchase = [](int number) {
    return "05.03.2012;14.03.2012;\"RE\";" + std::to_string(number) +
           ";\"Bestellung\";10,00;3400;1210;0;\"\";\"\";\"EUR\"";
  };
  {
    Books books(books_);
    HostService service(books);
    ASSERT_EQ(service.PostBatch(":1.1", purchase(170), "RE", 170, 1, {"T-1"}), 0);
    ASSERT_EQ(service.PostBatch(":1.1", purchase(171), "RE", 171, 1, {"T-2"}), 0);
  }
  // Batch 2 is the highest, which is the telling case: a number worked out as the highest stored
  // one plus one would be 2 again. The next batch must get 3.
  ASSERT_EQ(Quorva({"remove-batch", books_, "2"}).exitCode, 0);
  {
    Books books(books_);
    HostService service(books);
    ASSERT_EQ(service.PostBatch(":1.1", purchase(172), "RE", 172, 1, {"T-3"}), 0);
    // Bookings added by this call get a batch number of their own, 4, and carry no codes, hence
    // the 0 in the last column.
    ASSERT_EQ(service.AddBookingsToBatch(":1.1", purchase(173)), 0);
  }
  EXPECT_EQ(Quorva({"show", "batches", books_}).out,
            "1\t1\t1\tRE\t170\t170\t05.03.2012\t05.03.2012\t1\n"
            "3\t1\t1\tRE\t172\t172\t05.03.2012\t05.03.2012\t1\n"
            "4\t1\t1\tRE\t173\t173\t05.03.2012\t05.03.2012\t0\n");
  EXPECT_EQ(Quorva({"show", "codes", books_}).out, "T-1\tRE\t170\t1\nT-3\tRE\t172\t3\n");
}

// A removal that fails part-way leaves the batch and its codes as they were.
TEST_F(QuorvaCli, FailedRemovalKeepsBatchAndCodes) {
  ASSERT_EQ(Quorva({"init", books_, "--year", "2012", "--demo"}).exitCode, 0);
  const std::string purchase =
      R"(05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR")";
  {
    Books books(books_);
    HostService service(books);
    ASSERT_EQ(service.PostBatch(":1.1", purchase, "RE", 170, 1, {"T-1"}), 0);
    // The trigger is stored in the books file itself, so it also stops the delete that the
    // separate program process attempts. Its message must come through to the error output.
    Database db(books_, Database::Mode::OpenExisting);
    db.Execute(
        "CREATE TRIGGER locked BEFORE DELETE ON batch "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  }
  const auto removed = Quorva({"remove-batch", books_, "1"});
  EXPECT_EQ(removed.exitCode, 1);
  EXPECT_NE(removed.err.find("disk I/O error"), std::string::npos) << removed.err;
  // Both lists are checked because the removal touches codes and lines: whichever is deleted
  // first, the failure has to bring it back.
  EXPECT_EQ(Quorva({"show", "codes", books_}).out, "T-1\tRE\t170\t1\n");
  EXPECT_EQ(Quorva({"show", "batch", books_}).out, purchase + "\n");
}

// The bus reads a service file's Exec line twice (the file's own backslash escapes, then a
// shell-like split), so each argument is quoted for the split and escaped for the file.
TEST(ServiceFile, ExecArgumentsAreEscapedForTheServiceFileParser) {
  struct Case {
    const char* path;
    const char* written;
  };
  // The path /x/a\sb.db is written with two backslashes, and a path that already holds two is
  // written with four. In it's the backslash that comes from quoting is doubled as well, because
  // quoting is done first and escaping for the file second.
  const Case cases[] = {
      {"/usr/bin/quorva", "/usr/bin/quorva"}, {"/home/a b/books.db", "'/home/a b/books.db'"},
      {"/x/it's.db", "'/x/it'\\\\''s.db'"},   {"/x/a\\sb.db", "'/x/a\\\\sb.db'"},
      {"/x/a\\\\b.db", "'/x/a\\\\\\\\b.db'"},
  };
  for (const Case& c : cases) EXPECT_EQ(service_file::ExecArgument(c.path), c.written) << c.path;
}

// What `register` writes is tried by the bus itself: for each books path, a private bus with the
// service file activates the host, which answers with the booking year of the books it opened.
// Each books file has its own year, and the file the path would turn into if a character were
// read wrongly exists too, with a year of its own.
TEST(QuorvaRegister, ActivationOpensExactlyTheRegisteredBooks) {
  struct Case {
    std::string name;   // of the books file
    std::string decoy;  // a file a wrong reading would open instead; empty: none
  };
  // Each decoy is the name a particular misreading would give: \s taken as a blank turns a\sb.db
  // into "a b.db", a lost quote turns it's.db into its.db, and a split at the blank leaves "sp".
  const Case cases[] = {
      {"it's.db", "its.db"},        {"a\\sb.db", "a b.db"}, {"a\\\\b.db", "a\\b.db"},
      {"a\\b.db", "ab.db"},         {"a\\'b.db", "a'b.db"}, {"end\\", "end"},
      {"dq\"x.db", "dqx.db"},       {"$HOME.db", ".db"},    {"`id`.db", ""},
      {"sp ace.db", "sp"},          {"%f %u.db", ""},       {"#hash.db", ""},
      {"semi;colon=eq.db", "semi"}, {"*?[x]~.db", ""},      {"Zürich €.db", ""},
  };
  int year = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string books = folder.Path() + "/" + c.name;
    // The fifteen cases get the years 2001 to 2015, so neither another case's books nor a decoy,
    // with its year 1999, can give the expected answer.
    const std::string booksYear = std::to_string(++year);
    ASSERT_EQ(RunProcess({QuorvaExecutable(), "init", books, "--year", booksYear}).exitCode, 0);
    if (!c.decoy.empty()) {
      const auto decoy =
          RunProcess({QuorvaExecutable(), "init", folder.Path() + "/" + c.decoy, "--year", "1999"});
      ASSERT_EQ(decoy.exitCode, 0) << decoy.err;
    }
    PrivateBus bus;
    // The bus's own data home is passed so that register writes where this bus looks for service
    // files. The file appears after the bus was set up, hence the reload before the call.
    const auto registered =
        RunProcess({QuorvaExecutable(), "register", books}, {bus.DataHomeEnv()});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    bus.ReloadConfig();
    // The test starts no host itself; the call to the name makes the bus run the Exec line. A
    // wrongly read path therefore shows up as an error reply or another year.
    const auto answer =
        RunProcess({"/usr/bin/dbus-send", "--bus=" + bus.Address(), "--print-reply",
                    "--dest=Quorva.Document", "/Document", "Quorva.Document.GetBookingYear"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err;
    EXPECT_NE(answer.out.find("int16 " + booksYear + "\n"), std::string::npos) << answer.out;
  }
}

// init makes the folder of new books when it is missing, and says so in one line of its own.
TEST_F(QuorvaCli, InitCreatesAMissingFolderAndSaysSo) {
  // A plain file in the place of a folder makes the creation of the folder fail in the last case.
  ASSERT_TRUE(WriteBytes(folder_.Path() + "/file", "x"));
  struct Case {
    std::string books;
    int exitCode;
    std::string out;   // all of it
    std::string says;  // on stderr; empty: nothing
  };
  const std::string top = folder_.Path();
  // The order matters: the second case creates a/b, so the third finds it there and must print no
  // line about a folder.
  const Case cases[] = {
      {top + "/books.db", 0, "Created books " + top + "/books.db for 2012\n", ""},
      {top + "/a/b/books.db", 0,
       "Created the folder " + top + "/a/b\nCreated books " + top + "/a/b/books.db for 2012\n", ""},
      {top + "/a/b/more.db", 0, "Created books " + top + "/a/b/more.db for 2012\n", ""},
      {top + "/file/books.db", 1, "", "cannot create the folder " + top + "/file for the books"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.books);
    const auto result = Quorva({"init", c.books, "--year", "2012"});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    if (!c.says.empty()) {
      EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    } else {
      EXPECT_EQ(result.err, "");
    }
    // Books exist exactly when init succeeded, so a failed run leaves no file behind.
    EXPECT_EQ(std::filesystem::exists(c.books), c.exitCode == 0);
  }
  // The file that stood in the way must still be a file, not replaced by a folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(top + "/file"));
}

// Without a session bus, serve says in one line how to start the host with a bus of its own.
TEST_F(QuorvaCli, ServeWithoutASessionBusSaysWhatToDo) {
  // The blank in the name makes the suggested command need quotes; without them a shell would
  // split the path in two.
  const std::string books = folder_.Path() + "/my books.db";
  ASSERT_EQ(Quorva({"init", books, "--year", "2012"}).exitCode, 0);
  // The address names a socket that does not exist, and DISPLAY is emptied, so the program does
  // not reach the bus of the session the tests run in.
  const auto result =
      Quorva({"serve", books},
             {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.Path() + "/none", "DISPLAY="});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no D-Bus session bus answers"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("dbus-run-session -- quorva serve '" + books + "'\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}
