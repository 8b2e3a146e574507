#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/HostLocator.h"

// An in-process host for tests and benchmarks: books in maps, every call recorded by name.
class FakeHost : public Host {
 public:
  struct Account {
    std::int32_t balanceCents = 0;
    std::int16_t taxKey = 0;        // GetAccountInfo output 6
    std::int16_t ignoreTaxKey = 0;  // output 4
    std::int16_t infoResult = 0;    // GetAccountInfo result; non-zero: lookup fails
  };

  FakeHost();  // the demo books: 1000, 1200, 1210, 1360, 3400 (key 9), 4970, 4980, 8300, 8400 (key
               // 3)

  bool IsAttached() const override { return true; }
  std::int16_t GetBookingYear() override;
  std::string GetErrorText(std::int16_t number) override;
  std::string GetDocumentRange(std::int16_t first) override;
  std::int32_t GetDocumentNumber(const std::string& range) override;
  bool IncrementDocumentNumber(const std::string& range) override;
  std::int16_t AccountExists(std::int32_t account) override;
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) override;
  // batchMovement's entry for the account (0 without one); nothing unless tellsBatchMovement.
  std::optional<std::int64_t> GetAccountBatchMovement(std::int32_t account) override;
  AccountInfo GetAccountInfo(std::int32_t account) override;
  std::int16_t AddBookingsToBatch(const std::string& records) override;
  // Stores the records, advances the range and remembers the rows (postedRows) as one step;
  // refuses with kRangeMovedResult when the range is unknown or no longer at firstNumber.
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<PostedRowKey>& rows) override;
  // A row's posting in postedRows, else its code's in posted.
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override;
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

  // The books.
  std::int16_t bookingYear = 2012;
  std::map<std::int32_t, Account> accounts;
  std::vector<std::pair<std::string, std::int32_t>> ranges;  // name, next number; listed in order
  bool tellsBatchMovement = false;  // false: as a host that lacks GetAccountBatchMovement
  std::map<std::int32_t, std::int64_t> batchMovement;  // what waits in the batch, per account
  std::int16_t batchResult = 0;  // what AddBookingsToBatch answers; PostBatch refuses with it
  std::optional<std::string> failNext;  // the next call throws HostError with this text
  // CreateDebtor answers these numbers for these designations instead of creating the debtor.
  std::map<std::string, std::int32_t> debtorRefusals;

  // What happened.
  std::vector<std::string> calls;    // operation names in call order
  std::vector<std::string> batches;  // texts stored by AddBookingsToBatch or PostBatch
  struct Posting {
    std::string range;
    std::int32_t firstNumber = 0, count = 0;
    std::vector<std::string> codes = {};
    std::vector<std::int64_t> grossCents = {};  // of the same rows as codes
    bool operator==(const Posting&) const = default;
  };
  // The rows stored by PostBatch, by code and gross amount, with the range and number of their
  // latest posting.
  std::map<PostedRowKey, PostedTransaction> postedRows;
  // Codes booked without an amount, as books that kept codes only hold them: each answers every
  // row of its code.
  std::map<std::string, PostedTransaction> posted;
  std::vector<std::vector<PostedRowKey>> lookups;  // the rows of every FindPostedRows
  std::vector<Posting> postings;  // every PostBatch call, stored or not (the records: batches)
  static constexpr std::int16_t kRangeMovedResult = 301;
  std::vector<DebtorArgs> debtors;
  std::int32_t nextDebtor = 10001;

 private:
  void Enter(const char* operation);
  std::size_t rangeCursor_ = 0;
};

// A locator over a FakeHost (or none), for the start-up paths.
class FakeHostLocator : public HostLocator {
 public:
  bool installed = true;
  bool running = true;
  FakeHost* host = nullptr;  // handed out by Attach as a non-owning forwarder

  bool IsInstalled() override { return installed; }
  bool IsRunning() override { return running; }
  std::unique_ptr<Host> Attach() override;
};
