#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/Host.h"

// A host for one action whose answers cannot change while it lasts: the booking year, whether an
// account exists and its info, and a range's number before the hand-over are asked of the inner
// host once and then answered from memory. Everything else goes straight through. Make a new one
// per action, so that the next action sees what changed in the host in between.
class MemoHost : public Host {
 public:
  explicit MemoHost(Host& inner) : inner_(inner) {}

  bool IsAttached() const override { return inner_.IsAttached(); }
  std::int16_t GetBookingYear() override;
  std::string GetErrorText(std::int16_t number) override { return inner_.GetErrorText(number); }
  std::string GetDocumentRange(std::int16_t first) override {
    return inner_.GetDocumentRange(first);
  }
  std::int32_t GetDocumentNumber(const std::string& range) override;
  // Changes the number: the range's remembered number goes.
  bool IncrementDocumentNumber(const std::string& range) override;
  std::int16_t AccountExists(std::int32_t account) override;
  std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) override {
    return inner_.GetAccountBalance(account, output);
  }
  AccountInfo GetAccountInfo(std::int32_t account) override;
  std::int16_t AddBookingsToBatch(const std::string& records) override {
    return inner_.AddBookingsToBatch(records);
  }
  // Changes the number: the range's remembered number goes.
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<std::string>& codes) override;
  std::vector<PostedTransaction> FindPostedTransactions(
      const std::vector<std::string>& codes) override {
    return inner_.FindPostedTransactions(codes);
  }
  // Adds an account: what was remembered about accounts goes.
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

 private:
  Host& inner_;
  std::optional<std::int16_t> bookingYear_;
  std::map<std::string, std::int32_t> documentNumbers_;
  std::map<std::int32_t, std::int16_t> accountExists_;
  std::map<std::int32_t, AccountInfo> accountInfo_;
};
