#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/ForwardingHost.h"

// A host for one action whose answers cannot change while it lasts: the booking year, whether an
// account exists and its info, and a range's number before the hand-over are asked of the inner
// host once and then answered from memory. Everything else goes straight through. Make a new one
// per action, so that the next action sees what changed in the host in between.
class MemoHost : public ForwardingHost {
 public:
  explicit MemoHost(Host& inner) : ForwardingHost(inner) {}

  std::int16_t GetBookingYear() override;
  std::int32_t GetDocumentNumber(const std::string& range) override;
  // Changes the number: the range's remembered number goes.
  bool IncrementDocumentNumber(const std::string& range) override;
  std::int16_t AccountExists(std::int32_t account) override;
  AccountInfo GetAccountInfo(std::int32_t account) override;
  // Changes the number: the range's remembered number goes.
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<PostedRowKey>& rows) override;
  // Adds an account: what was remembered about accounts goes.
  std::int32_t CreateDebtor(const DebtorArgs& args) override;

 private:
  std::optional<std::int16_t> bookingYear_;
  std::map<std::string, std::int32_t> documentNumbers_;
  std::map<std::int32_t, std::int16_t> accountExists_;
  std::map<std::int32_t, AccountInfo> accountInfo_;
};
