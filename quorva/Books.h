#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RecordParser.h"
#include "Sqlite.h"
#include "contract/Debtor.h"

// The books of one SQLite file: booking year, accounts, document ranges, the booking batch and
// the debtors. Opened in WAL mode and brought to the current schema version (Schema.h); every
// statement names its columns and takes its values as bound parameters.
class Books {
 public:
  // An account with GetAccountInfo's eleven outputs, named and ordered as in
  // contract/AccountInfoFields.h.
  struct Account {
    std::int32_t number = 0;
    std::int64_t balanceCents = 0;
    std::string name;  // output 1
    std::int16_t reserved2 = 0, reserved3 = 0;
    std::int16_t ignoreTaxKey = 0;  // output 4
    std::int16_t reserved5 = 0;
    std::int16_t taxKey = 0;  // output 6
    std::int16_t reserved7 = 0, reserved8 = 0;
    std::string reservedText9, reservedText10;
    std::int16_t reserved11 = 0;
  };
  struct Range {
    std::string name;
    std::int32_t nextNumber = 1;
  };
  using Debtor = contract::Debtor;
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
  // PostBatch: in one transaction, when the range's number is still firstNumber, stores the
  // lines and advances the range by count; otherwise changes nothing. With count 0 the range
  // is not looked at.
  enum class PostOutcome { Stored, UnknownRange, RangeMoved, RangeFull };
  PostOutcome PostBatch(const std::vector<RecordLine>& lines, const std::string& range,
                        std::int32_t firstNumber, std::int32_t count);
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
  void InsertLines(const std::vector<RecordLine>& lines);  // inside a transaction

  Database db_;
};
