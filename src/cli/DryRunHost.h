#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ForwardingHost.h"
#include "host/Host.h"
#include "host/HostLocator.h"

// A dry run of the posting run: the host it talks to answers every question as the books do
// but keeps the batch, so nothing is stored and no document number advances. The dry run is one
// action from the fill to the records, so which rows the books have booked is asked once per row:
// the posting run's question about the rows it would post is answered from the fill's answers
// (only rows the fill did not ask about go to the books), as a window's run right after its
// load would find them. A statement's worth of rows is the largest question of the run.
class RecordingHost : public ForwardingHost {
 public:
  explicit RecordingHost(std::unique_ptr<Host> books) : ForwardingHost(std::move(books)) {}

  // The records the run handed over, or empty when it handed over none.
  const std::string& Batch() const { return batch_; }

  bool IncrementDocumentNumber(const std::string&) override { return true; }
  std::int16_t AddBookingsToBatch(const std::string& records) override {
    batch_ = records;
    return 0;
  }
  std::int16_t PostBatch(const std::string& records, const std::string&, std::int32_t, std::int32_t,
                         const std::vector<PostedRowKey>&) override {
    batch_ = records;
    return 0;
  }
  std::int32_t CreateDebtor(const DebtorArgs&) override { return 0; }
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override;

 private:
  struct KeyHash {
    std::size_t operator()(const PostedRowKey& key) const;
  };

  // The books' answers to rows, checked to be one a row.
  std::vector<std::optional<PostedTransaction>> AskBooks(const std::vector<PostedRowKey>& rows);
  // The remembered answer to row, or nothing when the books were not asked about it. Rows asked
  // in the order first asked (the posting run asks about some of the fill's rows, in table
  // order) are found by walking along; any other order builds an index once.
  const std::optional<PostedTransaction>* Remembered(const PostedRowKey& row);
  void Remember(std::vector<PostedRowKey> rows,
                std::vector<std::optional<PostedTransaction>> answers);

  std::string batch_;
  // Every row asked about so far, in the order asked, with the books' answer.
  std::vector<PostedRowKey> askedRows_;
  std::vector<std::optional<PostedTransaction>> answers_;
  std::size_t walk_ = 0;  // where the next row asked in order is looked for first
  std::unordered_map<PostedRowKey, std::size_t, KeyHash> index_;  // built at the first need
};

// The books of a dry run when no host runs: every account exists and carries no tax key, every
// range's next number is the placeholder 0 (so a record's number is its place in the run), no
// balance, no range; the booking year is asked of bookingYear when the run wants it.
class PlaceholderBooks : public Host {
 public:
  static constexpr std::int32_t kPlaceholderNumber = 0;

  explicit PlaceholderBooks(std::function<std::int16_t()> bookingYear)
      : bookingYear_(std::move(bookingYear)) {}

  bool IsAttached() const override { return true; }
  std::int16_t GetBookingYear() override { return bookingYear_(); }
  std::string GetErrorText(std::int16_t) override { return {}; }
  std::string GetDocumentRange(std::int16_t) override { return {}; }
  std::int32_t GetDocumentNumber(const std::string&) override { return kPlaceholderNumber; }
  bool IncrementDocumentNumber(const std::string&) override { return true; }
  std::int16_t AccountExists(std::int32_t) override { return 1; }
  std::int32_t GetAccountBalance(std::int32_t, std::int16_t& output) override {
    output = 0;
    return 0;
  }
  AccountInfo GetAccountInfo(std::int32_t) override { return {}; }
  std::int16_t AddBookingsToBatch(const std::string&) override { return 0; }
  std::int16_t PostBatch(const std::string&, const std::string&, std::int32_t, std::int32_t,
                         const std::vector<PostedRowKey>&) override {
    return 0;
  }
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override {
    return std::vector<std::optional<PostedTransaction>>(rows.size());
  }
  std::int32_t CreateDebtor(const DebtorArgs&) override { return 0; }

 private:
  std::function<std::int16_t()> bookingYear_;
};

// Finds the books of a dry run: the running host's behind a RecordingHost, or, with none
// running, placeholder books behind one.
class DryRunLocator : public HostLocator {
 public:
  DryRunLocator(HostLocator& host, std::function<std::int16_t()> placeholderYear)
      : host_(host), placeholderYear_(std::move(placeholderYear)) {}

  bool IsInstalled() override { return true; }
  bool IsRunning() override { return true; }
  std::unique_ptr<Host> Attach() override;

  // The host Attach gave, while its owner keeps it; whether real books answer it.
  RecordingHost* Attached() const { return attached_; }
  bool UsesRealBooks() const { return realBooks_; }

 private:
  HostLocator& host_;
  std::function<std::int16_t()> placeholderYear_;
  RecordingHost* attached_ = nullptr;
  bool realBooks_ = false;
};
