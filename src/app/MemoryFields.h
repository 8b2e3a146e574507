/*
 * Stands in for the window without any widgets: setters store what they are given in public
 * members, and a caller can fill in inputs or read results there directly. The range list and its
 * selected index belong together and are kept in step by the range methods.
 */
#pragma once

#include <string>
#include <vector>

#include "app/MainWindowFields.h"

// The main window's fields as plain data: those of tests and benchmarks.
class MemoryFields : public MainWindowFields {
 public:
  std::string AccountFieldText(AccountField field) const override;
  void SetAccountFieldText(AccountField field, const std::string& text) override;
  std::string StatementPathText() const override { return statementPath; }
  void SetStatementPathText(const std::string& text) override { statementPath = text; }
  void SetBalanceBeforeText(const std::string& text) override { balanceBefore = text; }
  void SetBalanceAfterText(const std::string& text) override { balanceAfter = text; }
  void SetPaypalBalances(const PaypalBalanceField& before,
                         const PaypalBalanceField& after) override {
    paypalBefore = before;
    paypalAfter = after;
  }
  void AddRange(const std::string& name) override;
  int RangeCount() const override { return static_cast<int>(ranges.size()); }
  bool SelectRangeIgnoreCase(const std::string& name) override;
  std::string RangeText() const override;

  std::string paypal, transit, fee, statementPath, balanceBefore, balanceAfter;
  PaypalBalanceField paypalBefore, paypalAfter;
  // AddRange finds its insert position by this order, so code that fills the list directly must
  // keep it sorted.
  std::vector<std::string> ranges;  // sorted
  // Index into ranges, -1 when nothing is selected.
  int selectedRange = -1;
};
