#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "import/BookingCase.h"
#include "import/BookingTexts.h"
#include "import/CaseDetector.h"
#include "import/CaseKind.h"
#include "import/LinkedRows.h"
#include "import/Reconciliation.h"
#include "import/RowAmounts.h"
#include "import/RowCheck.h"
#include "import/StatementProfile.h"
#include "import/StatementTable.h"
#include "import/SupplementRules.h"

class CellTable;

// The events of the statement's rows, by the link column and type lists of the settings; none
// without that column.
LinkedRows FindLinkedRows(const StatementTable& statement, const UserSettings& settings);

// The current texts of the three account fields (1013, 1019, 1020).
struct AccountFieldTexts {
  std::string paypal;
  std::string transit;
  std::string fee;
};

// The import logic: the statement's table cells, the case of a row, its default accounts, the
// rule that applies to it and the row check. It works on the settings and the rules as the files
// hold them when the context is made, the account fields' texts, and the configured column names
// resolved against the statement once; per row, the work is then a few compares. A user action
// makes one context and shares it across all rows. The statement must outlive the context and
// stay unchanged while it is used.
class ImportContext {
 public:
  // links: the statement's events as FindLinkedRows finds them for these settings, when the
  // caller keeps them between contexts; found anew when not given.
  ImportContext(const StatementTable& statement, const UserSettings& settings,
                const std::vector<std::string>& ruleEntries, AccountFieldTexts accounts,
                std::shared_ptr<const LinkedRows> links = nullptr);

  // The statement's side of a data row.
  std::string_view FieldByName(std::string_view name, int dataRow) const;
  // The statement's columns by role, and the forms its numbers and dates are written in.
  const StatementColumns& Columns() const { return columns_; }
  std::optional<std::size_t> CodeColumn() const { return columns_.Of(ColumnRole::TransactionCode); }
  // The date as the records write it (DD.MM.YYYY), read in the statement's date form; the view
  // stays valid until the next call.
  std::string_view DateText(int dataRow) const;
  // A payment converted to or from euros gives its euro gross and fee; every other row its own.
  // They are invalid when a field they come from is no amount in the statement's number form.
  RowAmounts Amounts(int dataRow) const;
  // The gross of Amounts(dataRow) in cents, without making its texts.
  std::int64_t GrossCents(int dataRow) const;
  std::string BookingText(int dataRow) const;
  // The same texts as the import table's source of its text column.
  const std::shared_ptr<const BookingTexts>& SharedBookingTexts() const { return bookingTexts_; }
  // The case the settings' criteria give the row; None instead of Ignore for a row whose line has
  // a quotation mark out of place, and None for a row whose amounts are no amounts. A row its event
  // leaves out (LinkedRows::LeftOut) is ignored; a converted payment the criteria pass over on its
  // own takes the case of its euro side, which moved the euros it books.
  CaseKind DetectCase(int dataRow) const;
  // amounts: the row's own, from Amounts(dataRow), when the caller needs them too.
  CaseKind DetectCase(int dataRow, const RowAmounts& amounts) const;
  // The row's line in the statement file has a quotation mark out of place.
  bool HasStrayQuote(int dataRow) const;

  // The default accounts of a row of case kind with these amounts; bookingText is the text in the
  // row's text cell. PayPal's account stands on the debit side when the gross is not negative
  // and on the credit side otherwise; the other side gets the case's account: the transit
  // account, or the account of its rule group's rules (BookingCase). The fee account goes to a
  // row whose records split off its fee.
  std::string DefaultDebitAccount(CaseKind kind, const RowAmounts& amounts,
                                  std::string_view bookingText) const;
  std::string DefaultCreditAccount(CaseKind kind, const RowAmounts& amounts,
                                   std::string_view bookingText) const;
  std::string DefaultFeeAccount(CaseKind kind, const RowAmounts& amounts) const;
  // The same for a row of the import table, with its case detected now.
  std::string DefaultDebitAccount(const CellTable& table, int row) const;
  std::string DefaultCreditAccount(const CellTable& table, int row) const;
  std::string DefaultFeeAccount(int row) const;

  // The number of the first rule of the row's case (as its "Fallart" cell names it) that applies
  // to its text cell, or 0.
  int LookupRule(const CellTable& table, int row) const;
  // The row check of the import table's row, for the case detected now, with the rule
  // LookupRule names; it writes nothing (ShowRowVerdict does).
  RowVerdict CheckRow(const CellTable& table, int row) const;

  // The columns the case patterns name that the statement lacks, each once.
  std::vector<std::string> MissingPatternColumns() const { return detector_.MissingColumns(); }

  const SupplementRules& Rules() const { return rules_; }
  const AccountFieldTexts& Accounts() const { return accounts_; }
  // The statement's columns that PayPal's own balance is read from.
  const BalanceColumns& BalanceColumnsFound() const { return balanceColumns_; }
  // The events the statement's rows belong to; none without the link column.
  const LinkedRows& Links() const { return *links_; }
  const std::shared_ptr<const LinkedRows>& SharedLinks() const { return links_; }

 private:
  // The account standing against PayPal's in a row of this case.
  std::string CounterAccount(const BookingCase& booking, std::string_view bookingText) const;
  // Marks the amounts invalid when a gross or fee field of the data row is no amount.
  void MarkInvalidFields(int dataRow, RowAmounts& amounts) const;

  const StatementTable& statement_;
  StatementColumns columns_;
  DateShape dateShape_ = ShapeOf(columns_.Dates());
  mutable std::string dateBuffer_;  // a date of another form than the records
  std::optional<std::size_t> dateColumn_, grossColumn_, feeColumn_;
  CaseDetector detector_;
  SupplementRules rules_;
  AccountFieldTexts accounts_;
  BalanceColumns balanceColumns_;
  std::shared_ptr<const LinkedRows> links_;
  std::shared_ptr<const BookingTexts> bookingTexts_;
  // The case of each data row once detected, with the amount flags it was detected on: an action
  // checks a row more than once, and the statement and the settings cannot change while the
  // context lives. A few bytes a row: a statement has a million rows.
  struct DetectedCase {
    bool known = false;
    std::uint8_t kind = 0;  // a CaseKind
    bool grossNegative = false;
    bool feeNonZero = false;
    bool grossInvalid = false;
    bool feeInvalid = false;
    CaseKind Kind() const { return static_cast<CaseKind>(kind); }
  };
  const DetectedCase* Detected(int dataRow) const;
  mutable std::vector<DetectedCase> cases_;
};
