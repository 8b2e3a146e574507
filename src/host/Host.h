#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/Debtor.h"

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

// What a host call ends with when the host has gone (ended, crashed, or the connection to it
// broke) or no longer answers. The window stays bound to the host it attached to, so only a new
// start of both reaches the books again.
inline constexpr const char* kHostGoneText =
    "Das Buchhaltungsprogramm antwortet nicht mehr: Es wurde beendet, oder die Verbindung zu ihm "
    "ist abgebrochen. Bitte starten Sie das Buchhaltungsprogramm und danach Brisolux neu.";
// Added when the call that got no answer was one that changes the books.
inline constexpr const char* kHostGoneOutcomeUnknownText =
    "Ob das Buchhaltungsprogramm den Auftrag vorher noch ausgeführt hat, ist nicht bekannt. "
    "Prüfen Sie nach dem Neustart dort den Buchungsstapel und die Debitorenkonten, bevor Sie die "
    "Aktion wiederholen.";

// The HostError of a host that has gone or no longer answers (its text begins with
// kHostGoneText). OutcomeUnknown: the call that got no answer changes the books, and whether the
// host carried it out before it went is not known.
class HostGoneError : public HostError {
 public:
  HostGoneError(const std::string& text, bool outcomeUnknown)
      : HostError(text), outcomeUnknown_(outcomeUnknown) {}
  bool OutcomeUnknown() const { return outcomeUnknown_; }

 private:
  bool outcomeUnknown_;
};

// GetAccountInfo's result and its eleven outputs in reply order (contract/AccountInfoFields.h).
// The module reads output 6, the tax key, and output 4; the others are the host's own.
struct AccountInfo {
  std::int16_t result = 0;  // 0: success
  std::string name;         // output 1
  std::int16_t reserved2 = 0, reserved3 = 0;
  std::int16_t ignoreTaxKey = 0;  // output 4: non-zero, the module ignores the tax key
  std::int16_t reserved5 = 0;
  std::int16_t taxKey = 0;  // output 6: 0 for none
  std::int16_t reserved7 = 0, reserved8 = 0;
  std::string reservedText9, reservedText10;
  std::int16_t reserved11 = 0;

  std::int16_t TaxKey() const { return taxKey; }
  bool IgnoresTaxKey() const { return ignoreTaxKey != 0; }  // the module then takes 0
};

// A statement row's transaction code that the host has stored with a posting, and the document
// range and number that row was posted under.
struct PostedTransaction {
  std::string code;
  std::string range;
  std::int32_t number = 0;
  bool operator==(const PostedTransaction&) const = default;
};

// A statement row as the host recognises it once posted: its transaction code and its gross
// amount. Rows that undo each other share one code (a payout and its reversal, a hold and its
// release); their amounts differ in sign, and the same row loaded again has both the same.
struct PostedRowKey {
  std::string code;
  std::int64_t grossCents = 0;
  bool operator==(const PostedRowKey&) const = default;
  auto operator<=>(const PostedRowKey&) const = default;
};

// The 24 arguments of CreateDebtor, in order (contract/DebtorFields.h lists them).
using DebtorArgs = contract::Debtor;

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
  // What the account's lines still in the host's batch (not yet journalized, so not in
  // GetAccountBalance) will add to its balance; nothing from a host that does not tell, such as
  // an older quorva or none at all.
  virtual std::optional<std::int64_t> GetAccountBatchMovement(std::int32_t) { return std::nullopt; }
  virtual AccountInfo GetAccountInfo(std::int32_t account) = 0;
  virtual std::int16_t AddBookingsToBatch(const std::string& records) = 0;
  // The batch and the range's advance in one step: stores records, advances range by count and
  // remembers the posted rows (count of them, in order; an empty code for a row without one)
  // when the range's number is still firstNumber, else stores nothing. 0: done; else an error
  // number for GetErrorText. With count 0 the range is not looked at. A host that keeps codes
  // only (an older quorva) keeps the rows' codes without their amounts.
  virtual std::int16_t PostBatch(const std::string& records, const std::string& range,
                                 std::int32_t firstNumber, std::int32_t count,
                                 const std::vector<PostedRowKey>& rows) = 0;
  // One answer per asked row: the range and number of the row's latest posting, or nothing.
  // A host that keeps codes only answers every row of a posted code.
  virtual std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) = 0;
  virtual std::int32_t CreateDebtor(const DebtorArgs& args) = 0;
};

// What a host that is not there answers to a write: not 0, which would mean "stored".
inline constexpr std::int16_t kNoHostRefusal = -1;

// The host of an unattached window: touches nothing, answers 0 and empty texts to questions, and
// refuses every write.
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
  std::int16_t AddBookingsToBatch(const std::string&) override { return kNoHostRefusal; }
  std::int16_t PostBatch(const std::string&, const std::string&, std::int32_t, std::int32_t,
                         const std::vector<PostedRowKey>&) override {
    return kNoHostRefusal;
  }
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override {
    return std::vector<std::optional<PostedTransaction>>(rows.size());
  }
  // Below 10001: an error number, no account.
  std::int32_t CreateDebtor(const DebtorArgs&) override { return kNoHostRefusal; }
};
