#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

// A host that hands every call to another one; the hosts that change a few answers derive from
// it and override only those. It either refers to a host the caller keeps or owns the one it is
// given.
class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}
  explicit ForwardingHost(std::unique_ptr<Host> owned)
      : owned_(std::move(owned)), inner_(*owned_) {}

  bool IsAttached() const override { return inner_.IsAttached(); }
  std::int16_t GetBookingYear() override { return inner_.GetBookingYear(); }
  std::string GetErrorText(std::int16_t number) override { return inner_.GetErrorText(number); }
  std::string GetDocumentRange(std::int16_t first) override {
    return inner_.GetDocumentRange(first);
  }
  std::int32_t GetDocumentNumber(const std::string& range) override {
    return inner_.GetDocumentNumber(range);
  }
  bool IncrementDocumentNumber(const std::string& range) override {
    return inner_.IncrementDocumentNumber(range);
  }
  std::int16_t AccountExists(std::int32_t account) override {
    return inner_.AccountExists(account);
  }
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) override {
    return inner_.GetAccountBalance(account, output);
  }
  std::optional<std::int64_t> GetAccountBatchMovement(std::int32_t account) override {
    return inner_.GetAccountBatchMovement(account);
  }
  AccountInfo GetAccountInfo(std::int32_t account) override {
    return inner_.GetAccountInfo(account);
  }
  std::int16_t AddBookingsToBatch(const std::string& records) override {
    return inner_.AddBookingsToBatch(records);
  }
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<PostedRowKey>& rows) override {
    return inner_.PostBatch(records, range, firstNumber, count, rows);
  }
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override {
    return inner_.FindPostedRows(rows);
  }
  std::int32_t CreateDebtor(const DebtorArgs& args) override { return inner_.CreateDebtor(args); }

 protected:
  Host& Inner() { return inner_; }

 private:
  std::unique_ptr<Host> owned_;  // first: inner_ may refer to it
  Host& inner_;
};
