#pragma once

#include <string>
#include <vector>

#include "session/SessionInputs.h"

// The main window's controls other than the import table, as the logic sees them. The Qt window
// implements it over its widgets; tests use MemoryFields (tests/support).
enum class AccountField { Paypal /*1013*/, Transit /*1019*/, Fee /*1020*/ };

// PayPal's own balance beside one of the books' balance fields: its amount text (empty: none to
// show, the field hidden), and when the books' balance differs from it, why (empty: they agree);
// note: what else the comparison took into account (shown, but no difference).
struct PaypalBalanceField {
  std::string text;
  std::string differs;
  std::string note = {};
  bool operator==(const PaypalBalanceField&) const = default;
};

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

// The order of the sorted range box: A-Z case folded first, then the plain bytes.
bool RangeSortsBefore(const std::string& a, const std::string& b);
// Where a new entry goes among sorted entries (after equal ones).
int RangeInsertPosition(const std::vector<std::string>& sorted, const std::string& name);
// The first entry equal to name ignoring A-Z case, or -1.
int FindRangeIgnoreCase(const std::vector<std::string>& ranges, const std::string& name);
// The entry at index, or "" when index selects none.
std::string RangeAt(const std::vector<std::string>& ranges, int index);
