#pragma once

#include <string>
#include <vector>

#include "import/ReconciliationText.h"
#include "session/DocumentRanges.h"
#include "session/SessionInputs.h"

// The main window's controls other than the import table, as the logic sees them. The Qt window
// implements it over its widgets; tests use MemoryFields (tests/support).
enum class AccountField { Paypal /*1013*/, Transit /*1019*/, Fee /*1020*/ };

class MainWindowFields : public SessionInputs {
 public:
  // The three account fields, as the session reads them.
  AccountFieldTexts AccountTexts() const override;

  virtual std::string AccountFieldText(AccountField field) const = 0;
  virtual void SetAccountFieldText(AccountField field, const std::string& text) = 0;
  virtual std::string StatementPathText() const = 0;  // 1015
  virtual void SetStatementPathText(const std::string& text) = 0;
  virtual void SetBalanceBeforeText(const std::string& text) = 0;  // 1014
  virtual void SetBalanceAfterText(const std::string& text) = 0;   // 1012
  // PayPal's balance before and after the statement, beside 1014 and 1012.
  virtual void SetPaypalBalances(const PaypalBalanceField& before,
                                 const PaypalBalanceField& after) = 0;

  // Document-range box 1032: a sorted drop-down list.
  virtual void AddRange(const std::string& name) = 0;  // inserted in sorted place, duplicates kept
  virtual int RangeCount() const = 0;
  // Selects the first entry equal to name ignoring A-Z case; false (and no selection) if none.
  virtual bool SelectRangeIgnoreCase(const std::string& name) = 0;
  std::string RangeText() const override = 0;  // the selected entry, or "" with nothing selected
};
