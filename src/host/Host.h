#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The host's automation operations as the module calls them. The D-Bus form is
// host/dbus/DbusHost; tests use an in-process host. While unattached every operation does
// nothing: numbers read 0, texts stay empty.

// A failing host operation or a lost connection. It ends the handler that made the call; the
// handler's caller shows what() with the stop icon, or "Interner Anwendungsfehler." when empty.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kInternalErrorText = "Interner Anwendungsfehler.";

struct AccountInfo {
  std::int16_t result = 0;  // 0: success
  std::string out1;
  std::int16_t out2 = 0, out3 = 0, out4 = 0, out5 = 0, out6 = 0, out7 = 0, out8 = 0;
  std::string out9, out10;
  std::int16_t out11 = 0;

  std::int16_t TaxKey() const { return out6; }      // 0: none
  bool IgnoresTaxKey() const { return out4 != 0; }  // the module then takes 0
};

// The 24 arguments of CreateDebtor, in order.
struct DebtorArgs {
  std::int16_t arg1 = 1;
  std::string designation, customerNumber, salutation, company, name, addition, street;
  std::int32_t postcode = 0;
  std::string city, country, contactPerson, phone, fax, email, bank, bankCode, accountNumber,
      ibanSwift;
  std::int16_t termDays = 0, discountDays = 0, discountHundredths = 0;
  std::string notes;
  std::int16_t directDebit = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual bool IsAttached() const = 0;

  // HostDocument.
  virtual std::int16_t GetBookingYear() = 0;
  virtual std::string GetErrorText(std::int16_t number) = 0;

  // HostBooks.
  virtual std::string GetDocumentRange(std::int16_t first) = 0;  // 1 first, 0 next
  virtual std::int32_t GetDocumentNumber(const std::string& range) = 0;
  virtual bool IncrementDocumentNumber(const std::string& range) = 0;
  virtual std::int16_t AccountExists(std::int32_t account) = 0;
  virtual std::int32_t GetAccountBalance(std::int32_t account, std::int16_t& output) = 0;
  virtual AccountInfo GetAccountInfo(std::int32_t account) = 0;
  virtual std::int16_t AddBookingsToBatch(const std::string& records) = 0;
  virtual std::int32_t CreateDebtor(const DebtorArgs& args) = 0;
};

// The host of an unattached window: touches nothing, answers 0 and empty texts.
class UnattachedHost : public Host {
 public:
  bool IsAttached() const override { return false; }
  std::int16_t GetBookingYear() override { return 0; }
  std::string GetErrorText(std::int16_t) override { return {}; }
  std::string GetDocumentRange(std::int16_t) override { return {}; }
  std::int32_t GetDocumentNumber(const std::string&) override { return 0; }
  bool IncrementDocumentNumber(const std::string&) override { return false; }
  std::int16_t AccountExists(std::int32_t) override { return 0; }
  std::int32_t GetAccountBalance(std::int32_t, std::int16_t&) override { return 0; }
  AccountInfo GetAccountInfo(std::int32_t) override { return {}; }
  std::int16_t AddBookingsToBatch(const std::string&) override { return 0; }
  std::int32_t CreateDebtor(const DebtorArgs&) override { return 0; }
};
