/*
 * Turns one command line into one action on the books or on the D-Bus service file. RunCli picks
 * the command by args[0]; the arguments are then counted, their form is checked, paths go through
 * RefusePath, and only after that are the books opened or files written. Wrong arguments end
 * through Usage with exit code 2, while failures of SQLite and the file system end with a message
 * on err and exit code 1. A SqliteError is caught in the command that opened the books, where the
 * message can name the path.
 */
#include "Cli.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>

#include "Books.h"
#include "BooksFailure.h"
#include "Server.h"
#include "ServiceFile.h"
#include "TextChecks.h"
#include "config/TextFile.h"
#include "contract/DebtorFields.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  quorva init BOOKS --year YEAR [--demo]  create new books, and their folder when missing\n"
    "                                          (--demo: demo chart of accounts and document\n"
    "                                          ranges)\n"
    "  quorva serve BOOKS                      serve the books on the D-Bus session bus as\n"
    "                                          Quorva.Document until the bus goes away\n"
    "  quorva show batch BOOKS                 every booking line still in the batch, as it\n"
    "                                          arrived\n"
    "  quorva show journal BOOKS               every journalized booking line, as it arrived\n"
    "  quorva show accounts BOOKS              number, name, balance in cents (journalized\n"
    "                                          lines only), tax key, ignore flag\n"
    "  quorva show ranges BOOKS                document range name and next number\n"
    "  quorva show debtors BOOKS               account number and the 24 CreateDebtor values\n"
    "  quorva show batches BOOKS               one line per stored batch: its number, lines,\n"
    "                                          rows, range, first and last document number,\n"
    "                                          first and last booking date, transaction codes\n"
    "  quorva show codes BOOKS                 transaction code, range, document number, batch\n"
    "  quorva remove-batch BOOKS NUMBER        remove one stored batch with its transaction\n"
    "                                          codes (document ranges are not turned back;\n"
    "                                          a journalized batch stays)\n"
    "  quorva journalize BOOKS [NUMBER]        move every stored batch, or the one named, into\n"
    "                                          the journal: account balances include its lines\n"
    "                                          from then on, and it can no longer be removed\n"
    "  quorva register BOOKS                   write the D-Bus service file for these books\n"
    "  quorva unregister                       remove that service file\n"
    "  quorva --help                           this text\n"
    "Fields of `show` lines are separated by tabs.\n";

// Returns the exit code, so that a command can report the problem and end in one return statement.
// The text goes to err here; --help prints the same text to out.
int Usage(std::ostream& err, const std::string& problem) {
  err << "quorva: " << problem << "\n" << kUsage;
  return kExitUsage;
}

// A path that holds a control character (a line feed would start a new line of the service file)
// or is not valid UTF-8 is refused, before anything is created or written.
bool RefusePath(const std::string& path, std::ostream& err) {
  // True means refused, the reverse of CreateFolderOf, where true means go on. The path is printed
  // escaped, so the refused characters do not reach the terminal.
  if (!text_checks::FindForbiddenChar(path)) return false;
  err << "quorva: refusing the path \"" << text_checks::EscapeForbidden(path)
      << "\": it holds a control character or is not valid UTF-8\n";
  return true;
}

// Stored texts printed for a terminal: control characters escaped, so one record stays one line.
std::string Safe(const std::string& text) {
  return text_checks::EscapeForbidden(text);
}

// New books may go into a folder that does not exist yet (the guide suggests
// ~/.local/share/quorva/, which nothing else creates); it is made, and the user is told.
bool CreateFolderOf(const std::string& path, std::ostream& out, std::ostream& err) {
  // A bare name such as books.db has an empty parent: it lies in the current folder, and there is
  // nothing to create.
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  // create_directories returns false without an error code when it made nothing; after the test
  // above that counts as a failure too, and the message falls back to its fixed text.
  if (!fs::create_directories(folder, ec) || ec) {
    err << "quorva: cannot create the folder " << folder.string() << " for the books: "
        << (ec ? ec.message() : std::string("it is in the way of another file")) << "\n";
    return false;
  }
  out << "Created the folder " << folder.string() << "\n";
  return true;
}

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path;
  std::optional<int> year;
  bool demo = false;
  // args[0] is the command itself, so the scan starts at 1. Path and options may come in any
  // order, and a repeated --year replaces the earlier one.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--demo") {
      demo = true;
    } else if (args[i] == "--year") {
      if (++i == args.size()) return Usage(err, "--year needs a year");
      int value = 0;
      const auto& text = args[i];
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole text must be a number: 2024x stops at the x and is refused, as are an empty text
      // and a number too big for int. The upper bound also keeps the later cast to std::int16_t
      // lossless.
      if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 9999)
        return Usage(err, "not a year from 1 to 9999: " + text);
      year = value;
    } else if (path.empty() && !args[i].starts_with("--")) {
      // Only the first argument without a leading -- becomes the path; a second one, or an unknown
      // option, lands in the error below. Books whose name starts with -- can be given as
      // ./--name.
      path = args[i];
    } else {
      return Usage(err, "unexpected argument: " + args[i]);
    }
  }
  if (path.empty()) return Usage(err, "init needs the path of the books");
  if (!year) return Usage(err, "init needs --year YEAR");
  if (RefusePath(path, err)) return kExitFailure;
  if (!CreateFolderOf(path, out, err)) return kExitFailure;
  try {
    Books::Create(path, static_cast<std::int16_t>(*year), demo);
  } catch (const SqliteError& error) {
    err << "quorva: cannot create the books " << path << ": " << error.what() << "\n";
    return kExitFailure;
  }
  out << "Created " << (demo ? "demo books " : "books ") << path << " for " << *year << "\n";
  return 0;
}

// Expects one of the words that Show lets through. The last branch takes debtors without testing
// for it, so a word added to Show needs its own branch here or it prints debtors.
void ShowWhat(Books& books, const std::string& what, std::ostream& out) {
  if (what == "batch") {
    for (const auto& line : books.BatchTexts()) out << Safe(line) << "\n";
  } else if (what == "journal") {
    for (const auto& line : books.JournalTexts()) out << Safe(line) << "\n";
  } else if (what == "accounts") {
    for (const auto& a : books.Accounts())
      out << a.number << "\t" << Safe(a.name) << "\t" << a.balanceCents << "\t" << a.taxKey << "\t"
          << a.ignoreTaxKey << "\n";
  } else if (what == "ranges") {
    for (const auto& r : books.Ranges()) out << Safe(r.name) << "\t" << r.nextNumber << "\n";
  } else if (what == "batches") {
    // A batch without a number prints an empty text between its tabs, so the columns after it keep
    // their places.
    const auto number = [](const std::optional<std::int64_t>& n) {
      return n ? std::to_string(*n) : std::string();
    };
    for (const auto& b : books.Batches())
      out << b.number << "\t" << b.lines << "\t" << b.rows << "\t" << Safe(b.range) << "\t"
          << number(b.firstNumber) << "\t" << number(b.lastNumber) << "\t" << Safe(b.firstDate)
          << "\t" << Safe(b.lastDate) << "\t" << b.codes << "\n";
  } else if (what == "codes") {
    for (const auto& [batch, c] : books.PostedCodes())
      out << Safe(c.code) << "\t" << Safe(c.range) << "\t" << c.documentNumber << "\t" << batch
          << "\n";
  } else {
    for (const auto& [number, d, postcodeText] : books.Debtors()) {
      out << number;
      // A named copy: clang before 16 cannot capture a structured binding in a lambda.
      const std::string& postcode = postcodeText;
      const auto print = [&](const auto& field) {
        out << "\t";
        // The debtor's own postcode is a number, which would print 01067 as 1067; this column uses
        // the text delivered beside it.
        if (field.name == "postcode") {
          out << Safe(postcode);
        } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field.value)>,
                                            std::string>) {
          // The constexpr test matters: Safe takes a string, so for a number field this branch
          // would not compile.
          out << Safe(field.value);
        } else {
          out << field.value;
        }
      };
      contract::WithDebtorFields(d, [&](const auto&... f) { (print(f), ...); });
      out << "\n";
    }
  }
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) return Usage(err, "show needs what to show and the path of the books");
  const std::string& what = args[1];
  // An unknown word is a usage error and is found before the books are opened; ShowWhat relies on
  // this test.
  if (what != "batch" && what != "journal" && what != "accounts" && what != "ranges" &&
      what != "debtors" && what != "batches" && what != "codes")
    return Usage(err,
                 "show knows batch, journal, accounts, ranges, debtors, batches and codes, "
                 "not " +
                     what);
  if (RefusePath(args[2], err)) return kExitFailure;
  try {
    Books books(args[2], Books::Access::ReadOnly);
    ShowWhat(books, what, out);
  } catch (const SqliteError& error) {
    err << "quorva: " << DescribeBooksFailure("cannot read the books", args[2], error) << "\n";
    return kExitFailure;
  }
  return 0;
}

// A batch number as the user typed it: a whole number from 1.
std::optional<std::int64_t> BatchNumber(const std::string& text) {
  std::int64_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Takes 12, but not 0, -3, 12x or a number beyond 64 bits. Refusing 0 matters to Journalize,
  // where 0 stands for every batch.
  if (ec != std::errc() || end != text.data() + text.size() || number < 1) return std::nullopt;
  return number;
}

// Why a batch that holds no lines cannot be taken.
void NoSuchBatch(Books& books, const std::string& path, std::int64_t number, std::ostream& err) {
  // Called inside the try block of the command, with the books still open, since it asks them
  // again; a SqliteError from that question is reported like one from the command itself.
  if (books.IsJournalized(number))
    err << "quorva: batch " << number << " of the books " << path
        << " is journalized: its lines are in the journal and stay there (book a correction "
           "instead)\n";
  else
    err << "quorva: the books " << path << " hold no batch " << number << "\n";
}

int RemoveBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3)
    return Usage(err, "remove-batch needs the path of the books and the batch's number");
  const std::optional<std::int64_t> batch = BatchNumber(args[2]);
  if (!batch) return Usage(err, "not a batch number (see `quorva show batches`): " + args[2]);
  const std::int64_t number = *batch;
  if (RefusePath(args[1], err)) return kExitFailure;
  try {
    Books books(args[1]);
    if (!books.RemoveBatch(number)) {
      NoSuchBatch(books, args[1], number, err);
      return kExitFailure;
    }
  } catch (const SqliteError& error) {
    err << "quorva: "
        << DescribeBooksFailure("cannot remove batch " + std::to_string(number) + " from", args[1],
                                error)
        << "\n";
    return kExitFailure;
  }
  out << "Removed batch " << number << " with its transaction codes from " << args[1] << "\n";
  return 0;
}

int Journalize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2 && args.size() != 3)
    return Usage(err, "journalize needs the path of the books and may name one batch");
  std::int64_t only = 0;  // every batch
  if (args.size() == 3) {
    const std::optional<std::int64_t> batch = BatchNumber(args[2]);
    if (!batch) return Usage(err, "not a batch number (see `quorva show batches`): " + args[2]);
    only = *batch;
  }
  if (RefusePath(args[1], err)) return kExitFailure;
  try {
    Books books(args[1]);
    const std::vector<std::int64_t> done = books.Journalize(only);
    // An empty result means two things: with a batch named, it could not be taken and the command
    // fails; with none named, there was nothing to do, which is said on out and ends with 0.
    if (done.empty() && only != 0) {
      NoSuchBatch(books, args[1], only, err);
      return kExitFailure;
    }
    if (done.empty()) out << "Nothing to journalize: the batch of " << args[1] << " is empty\n";
    for (const std::int64_t number : done)
      out << "Journalized batch " << number << " of " << args[1] << "\n";
  } catch (const SqliteError& error) {
    err << "quorva: " << DescribeBooksFailure("cannot journalize", args[1], error) << "\n";
    return kExitFailure;
  }
  return 0;
}

int Register(const std::vector<std::string>& args, const std::string& program, std::ostream& out,
             std::ostream& err) {
  if (args.size() != 2) return Usage(err, "register needs the path of the books");
  std::error_code ec;
  // The bus starts the program from a working folder of its own, so a relative path in the service
  // file would point elsewhere.
  const fs::path books = fs::absolute(args[1], ec);
  // Checks the absolute path, since the current folder's name has become part of it, and the
  // program's path, which goes into the same file.
  if (RefusePath(books.string(), err) || RefusePath(program, err)) return kExitFailure;
  try {
    // Opened only to prove that these books can be used, and closed at the end of the block,
    // before the service file is written.
    Books check(books.string());
  } catch (const SqliteError& error) {
    err << "quorva: " << DescribeBooksFailure("cannot use the books", args[1], error) << "\n";
    return kExitFailure;
  }
  const auto folder = service_file::ServicesFolder();
  if (!folder) {
    err << "quorva: neither XDG_DATA_HOME nor HOME names an absolute folder\n";
    return kExitFailure;
  }
  // The return value is left aside, because false also means that the folder is already there; ec
  // alone tells a failure, and it is tested before the write is tried.
  fs::create_directories(*folder, ec);
  const fs::path file = service_file::FilePath(*folder);
  // Replaced as a whole, so the bus never reads half a file.
  if (ec || !ReplaceFileAtomically(file, service_file::Contents(program, books))) {
    err << "quorva: cannot write " << file.string() << "\n";
    return kExitFailure;
  }
  out << "Registered " << books.string() << " in " << file.string() << "\n";
  return 0;
}

int Unregister(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, "unregister takes no arguments");
  const auto folder = service_file::ServicesFolder();
  if (!folder) {
    err << "quorva: neither XDG_DATA_HOME nor HOME names an absolute folder\n";
    return kExitFailure;
  }
  // Built from the same folder and name as in Register, so it finds that file as long as
  // XDG_DATA_HOME and HOME are unchanged.
  const fs::path file = service_file::FilePath(*folder);
  std::error_code ec;
  // A file that is not there gives false without an error, so a second unregister still ends with
  // 0 and says so.
  const bool removed = fs::remove(file, ec);
  if (ec) {
    err << "quorva: cannot remove " << file.string() << ": " << ec.message() << "\n";
    return kExitFailure;
  }
  out << (removed ? "Removed " : "Not registered: no ") << file.string() << "\n";
  return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const std::string& program, std::ostream& out,
           std::ostream& err) {
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return 0;
  }
  if (command == "init") return Init(args, out, err);
  if (command == "serve") {
    if (args.size() != 2) return Usage(err, "serve needs the path of the books");
    if (RefusePath(args[1], err)) return kExitFailure;
    // The count and the path are checked here, as the other commands do for themselves; what Serve
    // returns becomes the exit code.
    return Serve(args[1]);
  }
  if (command == "show") return Show(args, out, err);
  if (command == "remove-batch") return RemoveBatch(args, out, err);
  if (command == "journalize") return Journalize(args, out, err);
  if (command == "register") return Register(args, program, out, err);
  if (command == "unregister") return Unregister(args, out, err);
  return Usage(err, "unknown command: " + command);
}
