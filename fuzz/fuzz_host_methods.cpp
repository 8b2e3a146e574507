// The host's bus methods as the adaptors call them (HostService, behind BusObject), on any sequence
// of calls with any arguments, against demo books made anew for each input. No call ends the host;
// a call that fails replies as BusObject replies (DescribeFailure), and only a caller's error does
// (invalid arguments), never the books or an internal error; a refusal changes nothing; what a call
// stored is found again; the packed rows answer as the two lists they unpack to.
//
// The input is a run of calls: a byte picks the method and the caller, the arguments follow
// (FuzzInput). Record lines are either raw text or built from fields, so that the parser passes
// them often enough for the store to be reached.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Books.h"
#include "DebtorChecks.h"
#include "FailureReply.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "HostService.h"
#include "TextChecks.h"
#include "contract/DebtorFields.h"
#include "contract/PackedRows.h"

namespace fs = std::filesystem;

namespace {

// Bounds the work of one input; bytes left after the twelfth call are not read.
constexpr int kMaxCalls = 12;
constexpr std::string_view kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// Demo books made once; each input works on a fresh copy of them.
class Workspace {
 public:
  Workspace() {
    // On Linux /dev/shm is held in memory, which spares the disk a database copy for each input.
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    // The process id keeps fuzzers that run side by side out of each other's folder.
    folder_ = base / ("brisolux-fuzz-host-" + std::to_string(getpid()));
    // A killed process skips its destructor, so a folder left under a reused process id may still
    // be here.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The year has to agree with the dates that BuiltLine writes, which all end in 2012.
    Books::Create((folder_ / "demo.db").string(), 2012, true);
  }
  ~Workspace() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the process.
    std::error_code ignored;  // nothing left to report to at exit
    fs::remove_all(folder_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string FreshBooks() const {
    const fs::path books = folder_ / "books.db";
    // The empty suffix is the database itself, which must go because copy_file fails on an
    // existing target. The other two are SQLite's side files: left behind, they would belong to
    // the previous input's books and not to the fresh copy. Removing a file that does not exist is
    // no error.
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(books.string() + end);
    fs::copy_file(folder_ / "demo.db", books);
    return books.string();
  }

 private:
  fs::path folder_;
};

// Highest byte first, so 00 00 00 AA gives 170. The shifts are done unsigned, and the cast at the
// end brings in the sign.
std::int32_t Int32(FuzzInput& input) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | input.Byte();
  return static_cast<std::int32_t>(value);
}

// The high byte is read in a statement of its own, since the operands of | may be evaluated in
// either order.
std::int16_t Int16(FuzzInput& input) {
  const auto high = static_cast<std::uint16_t>(input.Byte() << 8);
  return static_cast<std::int16_t>(high | input.Byte());
}

// Mostly a known text, so that calls get past the first checks. With the three ranges, byte 7
// gives 7 % 3 = 1, "PP"; bytes from 200 up take free text from the input. The list must not be
// empty, as its size is the divisor.
std::string Pick(FuzzInput& input, std::initializer_list<const char*> known) {
  const std::uint8_t choice = input.Byte();
  if (choice < known.size()) return *(known.begin() + choice);
  return choice < 200 ? std::string(*(known.begin() + choice % known.size())) : input.Text();
}

std::string Range(FuzzInput& input) {
  return Pick(input, {"RE", "PP", "BA"});
}

// Cents in the German form of the records ("-1.234,56").
std::string GermanAmount(std::int64_t cents) {
  std::string digits = std::to_string(cents < 0 ? -cents : cents);
  // At least three digits leave one before the comma: 5 becomes "005" and then "0,05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string euros = digits.substr(0, digits.size() - 2);
  // Sets the points from the right: 1234567 cents leave the euros "12345", a point goes in at 2,
  // and the result is "12.345,67". The index is signed so that it can fall below zero and end the
  // loop; three digits start at 0 and get no point.
  for (auto dot = static_cast<std::ptrdiff_t>(euros.size()) - 3; dot > 0; dot -= 3)
    euros.insert(static_cast<std::size_t>(dot), ".");
  return (cents < 0 ? "-" : "") + euros + "," + digits.substr(digits.size() - 2);
}

std::string Account(FuzzInput& input) {
  return Pick(input, {"1210", "3400", "4970", "8400", "1360", "0", "", "99999"});
}

// The text goes in as it is, so a quote or semicolon from the input reaches the parser raw.
std::string Quoted(std::string text) {
  return "\"" + text + "\"";
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// One record line: a head line of the range and number, or a split line. The input is read in
// statements of their own: the order in which operands of + are evaluated is the compiler's.
std::string BuiltLine(FuzzInput& input, const std::string& range, std::int64_t number) {
  // Each bit changes one thing: 1 takes the text from the input, 2 the amount, 4 the currency, 8
  // makes a split line, and 16 lets a split line keep its debit account. Shape 0 is thus a head
  // line with the usual text and currency.
  const std::uint8_t shape = input.Byte();
  const std::string text = shape & 1 ? input.Text() : std::string("Bestellung");
  const std::string amount = shape & 2 ? input.Text() : GermanAmount(Int32(input));
  const bool split = (shape & 8) != 0;
  std::string debit = Account(input);
  if (split && (shape & 16) == 0) debit.clear();  // a split line's field 7 is empty
  const std::string credit = Account(input);
  const std::string taxKey = Pick(input, {"0", "3", "9"});
  const std::string currency = shape & 4 ? input.Text() : std::string("EUR");
  const std::string tail =
      ";" + debit + ";" + credit + ";" + taxKey + ";\"\";\"\";" + Quoted(currency);
  if (split) return ";;\"\";;" + Quoted(text) + ";" + amount + tail;  // a split line
  // Day and month are drawn separately, so dates that do not exist, such as 31.02.2012, occur as
  // well.
  const int day = 1 + input.Byte() % 31;
  const int month = 1 + input.Byte() % 12;
  const std::string date = TwoDigits(day) + "." + TwoDigits(month) + ".2012";
  return date + ";" + date + ";" + Quoted(range) + ";" + std::to_string(number) + ";" +
         Quoted(text) + ";" + amount + tail;
}

// A first byte from 224 up replaces all lines by free text. Otherwise the heads count up from
// first, in 64 bits so that a first number near the 32-bit limit does not overflow; with no heads
// the result is empty.
std::string Records(FuzzInput& input, const std::string& range, std::int64_t first, int heads) {
  if (input.Byte() >= 224) return input.Text();
  std::string records;
  for (int k = 0; k < heads; ++k) {
    records += BuiltLine(input, range, first + k) + "\n";
    // One time in four an extra line follows. Its own shape byte decides between a split line and
    // a further head, numbered 0, which makes the heads disagree with the count.
    if (input.Byte() >= 192) records += BuiltLine(input, range, 0) + "\n";
  }
  return records;
}

// The eight short codes "T-0" to "T-7" recur soon, so lookups meet codes posted before and one
// list can hold a code twice.
std::vector<std::string> Codes(FuzzInput& input, int count) {
  std::vector<std::string> codes;
  for (int k = 0; k < count; ++k)
    codes.push_back(input.Bit() ? input.Text() : "T-" + std::to_string(input.Byte() % 8));
  return codes;
}

// Half the amounts lie between 0 and 3, so that equal ones recur along with the codes.
std::vector<std::int64_t> Gross(FuzzInput& input, int count) {
  std::vector<std::int64_t> gross;
  for (int k = 0; k < count; ++k) gross.push_back(input.Bit() ? Int32(input) : input.Byte() % 4);
  return gross;
}

Books::Debtor Debtor(FuzzInput& input) {
  Books::Debtor d;
  contract::WithDebtorFields(d, [&](auto... field) {
    const auto take = [&](auto& value) {
      using Value = std::remove_cvref_t<decltype(value)>;
      if constexpr (std::is_same_v<Value, std::string>) {
        value = input.Text();
      } else if constexpr (std::is_same_v<Value, std::int32_t>) {
        // The small form runs from 0 to 255 * 400 = 102000, thus through the five-digit numbers
        // and a little past them.
        value = input.Bit() ? Int32(input) : input.Byte() * 400;
      } else {
        // Half the time 0 or 1, the two values a flag field accepts.
        value = input.Bit() ? Int16(input) : static_cast<std::int16_t>(input.Byte() % 2);
      }
    };
    (take(field.value), ...);
  });
  // CheckDebtor refuses a blank designation; a fixed one lets more debtors through to be stored.
  if (input.Bit()) d.designation = "Erika Mustermann";
  return d;
}

// A refusal's number has a text of its own.
void CheckRefusalText(HostService& service, const std::string& caller, std::int16_t number) {
  // 0 is the methods' success value and must not come back as a refusal.
  FUZZ_CHECK(number != 0);
  FUZZ_CHECK(!service.GetErrorText(caller, number).starts_with("Unbekannte Fehlernummer"));
}

// Runs the calls of one input against one set of books. It keeps nothing between calls: each
// method reads the state it needs from the books or the service, makes the call and compares. Both
// references must outlive it.
class Session {
 public:
  Session(Books& books, HostService& service) : books_(books), service_(service) {}

  void Call(FuzzInput& input) {
    const std::uint8_t pick = input.Byte();
    // The top two bits choose one of four callers, named like unique names on the bus, and the
    // whole byte modulo 10 chooses the method: 195 is caller ":1.3" and method 5.
    const std::string caller = ":1." + std::to_string(pick >> 6);
    const int method = pick % 10;
    try {
      Run(method, caller, input);
    } catch (...) {
      // As BusObject replies: only the caller's errors, which only the row lookups find.
      const FailureReply reply = DescribeFailure(std::current_exception());
      FUZZ_CHECK(reply.name == kInvalidArgs && (method == 3 || method == 4));
      FUZZ_CHECK(!reply.message.empty());
    }
  }

 private:
  void Run(int method, const std::string& caller, FuzzInput& input) {
    // Methods 1 and 2 share Post and differ only in whether the amounts are handed over; 9 is the
    // default branch.
    switch (method) {
      case 0:
        return AddBookings(caller, input);
      case 1:
      case 2:
        return Post(caller, input, method == 2);
      case 3:
        return FindRows(input);
      case 4:
        return FindPackedRows(input);
      case 5:
        return FindCodes(input);
      case 6:
        return CreateDebtor(caller, input);
      case 7:
        return Ranges(caller, input);
      case 8:
        return Accounts(input);
      default:
        FUZZ_CHECK(!service_.GetErrorText(caller, Int16(input)).empty());
        if (input.Bit()) service_.Forget(caller);
    }
  }

  void AddBookings(const std::string& caller, FuzzInput& input) {
    const std::string range = Range(input);
    const std::int32_t first = Int32(input);
    const int heads = 1 + input.Byte() % 3;
    const std::string records = Records(input, range, first, heads);
    const std::size_t before = books_.BatchTexts().size();
    const std::int16_t result = service_.AddBookingsToBatch(caller, records);
    if (result == 0) {
      // Accepted records must make the batch grow; only an empty text may succeed without adding a
      // line.
      FUZZ_CHECK(books_.BatchTexts().size() > before || records.empty());
    } else {
      CheckRefusalText(service_, caller, result);
      FUZZ_CHECK(books_.BatchTexts().size() == before);
    }
  }

  void Post(const std::string& caller, FuzzInput& input, bool withGross) {
    const std::string range = Range(input);
    const std::int32_t current = service_.GetDocumentNumber(range);
    // A posting with rows succeeds only from the range's current number, so half the calls use it
    // and the others try any number.
    const std::int32_t first = input.Bit() ? Int32(input) : current;
    const int count = input.Byte() % 4;
    const std::string records = Records(input, range, first, count);
    // Now and then there is one code more than the count says.
    const std::vector<std::string> codes = Codes(input, count + (input.Byte() >= 240 ? 1 : 0));
    // The amounts are read for both methods, and sized by the codes, because the lookup below uses
    // gross[k] for each of them.
    const std::vector<std::int64_t> gross = Gross(input, static_cast<int>(codes.size()));
    const std::size_t linesBefore = books_.BatchTexts().size();
    const std::int16_t result =
        withGross ? service_.PostBatchWithGross(caller, records, range, first, count, codes, gross)
                  : service_.PostBatch(caller, records, range, first, count, codes);
    if (result != 0) {
      // A refused posting must leave no trace: neither the range's number nor the batch may have
      // moved.
      CheckRefusalText(service_, caller, result);
      FUZZ_CHECK(service_.GetDocumentNumber(range) == current);
      FUZZ_CHECK(books_.BatchTexts().size() == linesBefore);
      return;
    }
    FUZZ_CHECK(first == current || count == 0);
    FUZZ_CHECK(service_.GetDocumentNumber(range) == current + count);
    // Each posted row is found again by its code (and amount), under a number of this posting.
    for (std::size_t k = 0; k < codes.size(); ++k) {
      // An empty code identifies no row, so there is nothing to look up.
      if (codes[k].empty()) continue;
      const Books::PostedRows found = service_.FindPostedRows({codes[k]}, {gross[k]});
      FUZZ_CHECK(found.size() == 1 && found[0].second.range == range);
      // With first 170 and count 2 the number must be 170 or 171. This also holds for a code that
      // an earlier call posted: the answer must come from this posting.
      FUZZ_CHECK(found[0].second.documentNumber >= first &&
                 found[0].second.documentNumber < first + count);
    }
  }

  // Rows that were not found are left out of the answer, so each entry carries its index into
  // codes. The indexes must rise strictly, which also rules out a row answered twice.
  void CheckRowsAnswer(const Books::PostedRows& found, const std::vector<std::string>& codes) {
    // Empty until the first entry, because index 0 is itself a valid row.
    std::optional<std::size_t> previous;
    for (const auto& [row, posted] : found) {
      FUZZ_CHECK(row < codes.size() && posted.code == codes[row]);
      FUZZ_CHECK(!previous || row > *previous);
      previous = row;
    }
  }

  void FindRows(FuzzInput& input) {
    const int count = input.Byte() % 5;
    const std::vector<std::string> codes = Codes(input, count);
    // Half the time one amount too many; Call accepts the invalid-arguments failure that this may
    // bring.
    const std::vector<std::int64_t> gross = Gross(input, input.Bit() ? count + 1 : count);
    CheckRowsAnswer(service_.FindPostedRows(codes, gross), codes);
  }

  void FindPackedRows(FuzzInput& input) {
    std::string packed;
    if (input.Bit()) {
      // Raw text mostly tests the unpacking; the other branch packs proper rows, so that the
      // lookup behind it is reached.
      packed = input.Text();
    } else {
      const int count = input.Byte() % 5;
      const std::vector<std::string> codes = Codes(input, count);
      const std::vector<std::int64_t> gross = Gross(input, count);
      for (std::size_t k = 0; k < codes.size(); ++k)
        contract::AppendPackedRow(packed, codes[k], gross[k]);
    }
    const std::optional<contract::UnpackedRows> rows = contract::UnpackRows(packed);
    const Books::PostedRows found = service_.FindPostedRowsPacked(packed);
    FUZZ_CHECK(rows.has_value());  // else the call above throws
    const std::vector<std::string> codes(rows->codes.begin(), rows->codes.end());
    CheckRowsAnswer(found, codes);
    // Asking with the unpacked lists must give the same rows in the same order.
    FUZZ_CHECK(found == service_.FindPostedRows(codes, rows->grossCents));
  }

  void FindCodes(FuzzInput& input) {
    const std::vector<std::string> codes = Codes(input, input.Byte() % 5);
    const std::vector<Books::PostedCode> known = service_.FindPostedTransactions(codes);
    for (std::size_t i = 0; i < known.size(); ++i) {
      FUZZ_CHECK(std::find(codes.begin(), codes.end(), known[i].code) != codes.end());
      // A code asked for twice may be answered only once.
      for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(known[j].code != known[i].code);
    }
  }

  void CreateDebtor(const std::string& caller, FuzzInput& input) {
    const Books::Debtor d = Debtor(input);
    const std::size_t before = books_.Debtors().size();
    const std::int32_t result = service_.CreateDebtor(caller, d);
    // One return value carries both outcomes: numbers below kFirstDebtor are errors, the others
    // are the new debtor's account.
    if (result < Books::kFirstDebtor) {
      CheckRefusalText(service_, caller, static_cast<std::int16_t>(result));
      FUZZ_CHECK(books_.Debtors().size() == before);
      return;
    }
    // The service may not store what CheckDebtor refuses.
    FUZZ_CHECK(!CheckDebtor(d).has_value());
    FUZZ_CHECK(service_.AccountExists(result) == 1);
    const auto debtors = books_.Debtors();
    FUZZ_CHECK(debtors.size() == before + 1);
    const auto stored = std::find_if(debtors.begin(), debtors.end(),
                                     [&](const auto& s) { return s.number == result; });
    FUZZ_CHECK(stored != debtors.end() && stored->debtor.designation == d.designation);
  }

  void Ranges(const std::string& caller, FuzzInput& input) {
    // The bit becomes 0 or 1, the two values tried for the argument.
    const std::string named =
        service_.GetDocumentRange(caller, static_cast<std::int16_t>(input.Bit()));
    const std::string range = input.Bit() ? named : Range(input);
    const std::int32_t before = service_.GetDocumentNumber(range);
    // The answer must agree with the number: true moves it by exactly one, false leaves it alone.
    if (service_.IncrementDocumentNumber(range)) {
      FUZZ_CHECK(service_.GetDocumentNumber(range) == before + 1);
    } else {
      FUZZ_CHECK(service_.GetDocumentNumber(range) == before);
    }
  }

  void Accounts(FuzzInput& input) {
    static constexpr std::int32_t kAccounts[] = {1210, 3400, 4970, 8400, 1360, 0, 10001, -1};
    // The divisor is the length of kAccounts and has to change with it.
    const std::int32_t account = input.Bit() ? Int32(input) : kAccounts[input.Byte() % 8];
    Books::Account info;
    const bool exists = service_.AccountExists(account) == 1;
    // The two calls signal success differently: AccountExists with 1, GetAccountInfo with 0.
    FUZZ_CHECK(exists == (service_.GetAccountInfo(account, info) == 0));
    if (exists) FUZZ_CHECK(info.number == account);
    // Starts at a value other than 0, so a call that never sets it fails the check for an existing
    // account.
    std::int16_t output = -1;
    service_.GetAccountBalance(account, output);
    FUZZ_CHECK(exists == (output == 0));
  }

  Books& books_;
  HostService& service_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made at the first input and kept until exit, so the demo books are created once per process.
  static const Workspace workspace;
  // The order matters: the service refers to the books and the session to both, and locals are
  // destroyed in reverse. The books are also gone before the next input replaces their file.
  Books books(workspace.FreshBooks());
  HostService service(books);
  Session session(books, service);
  FuzzInput input(data, size);
  for (int call = 0; call < kMaxCalls && !input.Empty(); ++call) session.Call(input);
  // Whatever was stored is clean for a terminal and a line-based reader.
  for (const std::string& line : books.BatchTexts())
    FUZZ_CHECK(!text_checks::FindForbiddenChar(line));
  return 0;
}
