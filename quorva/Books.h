#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RecordParser.h"
#include "Sqlite.h"

// The books of one SQLite file: booking year, accounts, document ranges, the booking batch and
// the debtors. Opened in WAL mode; every statement takes its values as bound parameters.
class Books {
 public:
  struct Account {
    std::int32_t number = 0;
    std::string name;  // GetAccountInfo output 1
    std::int64_t balanceCents = 0;
    std::int16_t out2 = 0, out3 = 0;
    std::int16_t ignoreTaxKey = 0;  // output 4
    std::int16_t out5 = 0;
    std::int16_t taxKey = 0;  // output 6
    std::int16_t out7 = 0, out8 = 0;
    std::string out9, out10;
    std::int16_t out11 = 0;
  };
  struct Range {
    std::string name;
    std::int32_t nextNumber = 1;
  };
  // CreateDebtor's 24 arguments in order; the account number is given by the books.
  struct Debtor {
    std::int16_t arg1 = 1;
    std::vector<std::string> texts1;                                      // arguments 2 to 8
    std::int32_t postcode = 0;                                            // argument 9
    std::vector<std::string> texts2;                                      // arguments 10 to 19
    std::int16_t termDays = 0, discountDays = 0, discountHundredths = 0;  // 20 to 22
    std::string notes;                                                    // argument 23
    std::int16_t directDebit = 0;                                         // argument 24
  };
  struct StoredDebtor {
    std::int32_t number = 0;
    Debtor debtor;
    std::string postcode;  // as stored: a German code below 10000 with its leading zeros
  };

  static constexpr std::int32_t kFirstDebtor = 10001;

  // New books in a file that must not exist yet.
  static void Create(const std::string& path, std::int16_t year, bool demo);
  // Opens existing books; throws SqliteError when the file is missing or not books.
  explicit Books(const std::string& path);

  std::int16_t BookingYear();
  std::vector<Range> Ranges();  // in the order they were created
  std::optional<std::int32_t> DocumentNumber(const std::string& range);
  bool IncrementDocumentNumber(const std::string& range);
  std::optional<Account> FindAccount(std::int32_t number);
  std::vector<Account> Accounts();
  RecordContext LookupContext();

  // Stores the lines of one AddBookingsToBatch call, all in one transaction.
  void StoreBatch(const std::vector<RecordLine>& lines);
  std::vector<std::string> BatchTexts();  // every stored line as it arrived, in order
  std::size_t BatchCalls();

  // The new account number, or nothing when no number is free.
  std::optional<std::int32_t> CreateDebtor(const Debtor& debtor);
  std::vector<StoredDebtor> Debtors();

  // The postcode as the books keep it. The module hands it over as a number, which loses the
  // leading zero of a German code (01067 arrives as 1067): a code of one to four digits of a
  // debtor in Germany (country empty, "Deutschland", "DE" or "Germany") gets its zeros back.
  static std::string PostcodeText(std::string_view code, std::string_view country);

 private:
  Database db_;
};
