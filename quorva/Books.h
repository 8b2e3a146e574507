#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordParser.h"
#include "Sqlite.h"
#include "contract/Debtor.h"

// The books of one SQLite file: booking year, accounts, document ranges, the booking batch and
// the debtors. Opened for writing in WAL mode and brought to the current schema version
// (Schema.h), or opened for reading only; every statement names its columns and takes its values
// as bound parameters.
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
  // ReadWrite switches the books to WAL mode and brings them to the current version. ReadOnly
  // writes nothing to the file, its journal mode included, and works on a file that may not be
  // written; books of an older version are read through an upgraded copy in memory, which only
  // `show` wants (the copy costs the file's size in memory).
  enum class Access { ReadWrite, ReadOnly };
  // Opens existing books; throws SqliteError when the file is missing or not books, and
  // schema::UnknownVersion, before anything is written, for books of a version it does not know.
  explicit Books(const std::string& path, Access access = Access::ReadWrite);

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
  // lines, advances the range by count and remembers the codes (the k-th posted under
  // firstNumber + k; empty ones are skipped), each with the k-th of grossCents when given;
  // otherwise changes nothing. With count 0 the range is not looked at. The caller has checked
  // that there are count codes, count head lines (the k-th naming range and firstNumber + k) and
  // no or count amounts.
  enum class PostOutcome { Stored, UnknownRange, RangeMoved, RangeFull };
  PostOutcome PostBatch(const std::vector<RecordLine>& lines, const std::string& range,
                        std::int32_t firstNumber, std::int32_t count,
                        const std::vector<std::string>& codes,
                        std::span<const std::int64_t> grossCents = {});
  std::vector<std::string> BatchTexts();  // every stored line as it arrived, in order
  std::size_t BatchCount();               // the batches that hold lines

  // A transaction code that PostBatch stored, with the range and number of its row.
  struct PostedCode {
    std::string code;
    std::string range;
    std::int32_t documentNumber = 0;
    bool operator==(const PostedCode&) const = default;
  };
  // The known ones among codes, each once, in the order asked; a code posted more than once
  // answers its latest posting.
  std::vector<PostedCode> FindPostedCodes(const std::vector<std::string>& codes);
  // Per asked row (its code and gross amount), the latest posting of that row, or nothing. A
  // code stored with an amount answers only the row of that amount; one stored without (by the
  // code-only PostBatch, or before the books kept amounts) answers every row of its code. Empty
  // codes are not asked. codes and grossCents are of equal length.
  // Answered by asked row ascending, the rows found only: of a statement's many rows few are
  // posted already. Books that hold fewer codes than are asked are read once, in one pass, rather
  // than looked up row by row.
  using PostedRows = std::vector<std::pair<std::size_t, PostedCode>>;
  PostedRows FindPostedRows(const std::vector<std::string>& codes,
                            std::span<const std::int64_t> grossCents);
  PostedRows FindPostedRows(std::span<const std::string_view> codes,
                            std::span<const std::int64_t> grossCents);
  // Every stored code, in the order stored, with the batch it came with.
  std::vector<std::pair<std::int64_t, PostedCode>> PostedCodes();

  // One stored batch: the lines of one AddBookingsToBatch or PostBatch call.
  struct StoredBatch {
    std::int64_t number = 0;           // counted by the books from 1, never given twice
    std::int64_t lines = 0, rows = 0;  // all lines; head lines (one per posted row)
    std::string range;                 // of its first line
    std::optional<std::int64_t> firstNumber, lastNumber;  // its lowest and highest number
    std::string firstDate, lastDate;                      // booking dates of its first, last row
    std::int64_t codes = 0;                               // transaction codes stored with it
  };
  std::vector<StoredBatch> Batches();  // in the order stored
  // Removes the batch's lines and codes in one transaction; false when the batch holds no lines
  // (none such, or journalized).
  // Range counters stay where they are: numbers once handed out are not handed out again.
  bool RemoveBatch(std::int64_t number);

  // Journalizing (BooksJournal.cpp): a batch's lines leave the batch for the journal, and their
  // amounts reach the account balances, a debit adding and a credit taking away. A journalized
  // line is never changed or removed again; its transaction codes stay known.
  // Every stored batch (batch 0) or the one named, in one transaction; answers the batches
  // journalized, in the order stored (none when there was nothing to journalize).
  std::vector<std::int64_t> Journalize(std::int64_t batch = 0);
  bool IsJournalized(std::int64_t batch);
  std::vector<std::string> JournalTexts();  // every journalized line as it arrived, in order
  // What the lines still in the batch will add to the account's balance when journalized.
  std::int64_t BatchMovement(std::int32_t account);

  // The new account number, or nothing when no number is free.
  std::optional<std::int32_t> CreateDebtor(const Debtor& debtor);
  std::vector<StoredDebtor> Debtors();

  // The postcode as the books keep it. The module hands it over as a number, which loses the
  // leading zero of a German code (01067 arrives as 1067): a code of one to four digits of a
  // debtor in Germany (country empty, "Deutschland", "DE" or "Germany") gets its zeros back.
  static std::string PostcodeText(std::string_view code, std::string_view country);

 private:
  // Inside a transaction: stores the lines as the next batch and answers the batch's number.
  std::int64_t InsertLines(const std::vector<RecordLine>& lines);
  // After InsertLines, inside the same transaction: the codes of the batch just stored.
  void InsertCodes(const std::vector<std::string>& codes, std::span<const std::int64_t> grossCents,
                   std::int64_t batchNumber, const std::string& range, std::int32_t firstNumber);

  Database db_;
};
