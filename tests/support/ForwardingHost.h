#pragma once

#include <memory>

#include "host/Host.h"

// Hands every call on to another host: the base of test hosts that watch or interrupt a few
// calls and leave the rest to the real one. It either refers to a host the caller keeps or owns
// the one it is given.
class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& target) : target_(target) {}
  explicit ForwardingHost(std::unique_ptr<Host> owned)
      : owned_(std::move(owned)), target_(*owned_) {}

  bool IsAttached() const override { return target_.IsAttached(); }
  std::int16_t GetBookingYear() override { return target_.GetBookingYear(); }
  std::string GetErrorText(std::int16_t n) override { return target_.GetErrorText(n); }
  std::string GetDocumentRange(std::int16_t f) override { return target_.GetDocumentRange(f); }
  std::int32_t GetDocumentNumber(const std::string& r) override {
    return target_.GetDocumentNumber(r);
  }
  bool IncrementDocumentNumber(const std::string& r) override {
    return target_.IncrementDocumentNumber(r);
  }
  std::int16_t AccountExists(std::int32_t a) override { return target_.AccountExists(a); }
  std::int32_t GetAccountBalance(std::int32_t a, std::int16_t& o) override {
    return target_.GetAccountBalance(a, o);
  }
  AccountInfo GetAccountInfo(std::int32_t a) override { return target_.GetAccountInfo(a); }
  std::int16_t AddBookingsToBatch(const std::string& r) override {
    return target_.AddBookingsToBatch(r);
  }
  std::int16_t PostBatch(const std::string& r, const std::string& range, std::int32_t first,
                         std::int32_t count, const std::vector<std::string>& codes) override {
    return target_.PostBatch(r, range, first, count, codes);
  }
  std::vector<PostedTransaction> FindPostedTransactions(
      const std::vector<std::string>& codes) override {
    return target_.FindPostedTransactions(codes);
  }
  std::int32_t CreateDebtor(const DebtorArgs& d) override { return target_.CreateDebtor(d); }

 private:
  std::unique_ptr<Host> owned_;  // first: target_ may refer to it
  Host& target_;
};
