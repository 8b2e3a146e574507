#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "import/CaseDetector.h"
#include "import/RowAmounts.h"
#include "import/StatementTable.h"
#include "import/SupplementRules.h"

// The current texts of the three account fields (1013, 1019, 1020).
struct AccountFieldTexts {
  std::string paypal;
  std::string transit;
  std::string fee;
};

// Everything one user action needs to compute the statement's table cells: the settings and the
// rules as the files hold them when the action starts, the account fields' texts, and the
// configured column names resolved against the statement once. Per row, the work is then a few
// compares. The statement must outlive the context and stay unchanged while it is used.
class ImportContext {
 public:
  ImportContext(const StatementTable& statement, const UserSettings& settings,
                const std::vector<std::string>& ruleEntries, AccountFieldTexts accounts);

  // The statement's side of a data row.
  const std::string& DateText(int dataRow) const;
  RowAmounts Amounts(int dataRow) const;
  std::string BookingText(int dataRow) const;
  const char* DetectCase(int dataRow) const;
  // amounts: the row's own, from Amounts(dataRow), when the caller needs them too.
  const char* DetectCase(int dataRow, const RowAmounts& amounts) const;

  // The default accounts of a row of caseKind; bookingText is the text in the row's text cell.
  std::string DefaultDebitAccount(std::string_view caseKind, const std::string& bookingText) const;
  std::string DefaultCreditAccount(std::string_view caseKind, const std::string& bookingText) const;
  std::string DefaultFeeAccount(std::string_view caseKind, const RowAmounts& amounts) const;

  const SupplementRules& Rules() const { return rules_; }
  const AccountFieldTexts& Accounts() const { return accounts_; }

 private:
  const StatementTable& statement_;
  std::optional<std::size_t> dateColumn_, grossColumn_, feeColumn_;
  std::vector<std::optional<std::size_t>> bookingTextColumns_;
  CaseDetector detector_;
  SupplementRules rules_;
  AccountFieldTexts accounts_;
  // The case of each data row once detected: an action checks a row more than once, and the
  // statement and the settings cannot change while the context lives.
  mutable std::vector<const char*> cases_;
};
