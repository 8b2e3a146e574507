#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "import/StatementTable.h"
#include "text/Amount.h"
#include "text/DateForm.h"

// The statement layouts PayPal has written, told apart by their first line.
enum class ExportLayout {
  Unknown,
  Classic,   // the older export, which the first-start settings fit
  Activity,  // today's activity download: UTF-8 with a byte-order mark, all fields quoted
  Monthly,   // the monthly statement: no status column
};

// What a statement column holds.
enum class ColumnRole : std::uint8_t {
  Date,
  Time,
  TimeZone,
  Name,
  Type,
  Status,
  Currency,
  Gross,
  Fee,
  Net,
  Balance,        // PayPal's balance after the row
  BalanceEffect,  // whether the row moves the balance: debit, credit or a memo
  TransactionCode,
  RelatedCode,  // the code of the row a row belongs to
  // The buyer's columns that the debtor field map reads.
  SenderEmail,
  AddressLine1,
  AddressLine2,
  City,
  State,
  PostCode,
  Country,
  Phone,
};
inline constexpr std::size_t kColumnRoleCount = static_cast<std::size_t>(ColumnRole::Phone) + 1;

// A column of a layout: what it holds and its name in the first line.
struct ProfileColumn {
  ColumnRole role;
  std::string_view name;
};

// The values of the type column that the case patterns give each booking case, ';' between.
struct CaseTypeNames {
  std::string_view transfersIn, transfersOut, payments, refunds;
};

// The values of the type column that give a row its part in an event, ';' between.
struct LinkTypeNames {
  std::string_view conversions, releases, reversals;
};

// How a layout's preset writes the case patterns: the first-start settings' plain patterns, or
// extended patterns made of the profile's type names.
enum class PatternPreset { FirstStart, Extended };

// One export layout: how to recognise it, what its columns hold, how it writes numbers and dates,
// and the type names its rows carry.
struct StatementProfile {
  ExportLayout layout = ExportLayout::Unknown;
  std::string_view name;  // as messages call it
  std::span<const ProfileColumn> columns;
  // A statement is of the layout when its first line holds the names of these roles and none of
  // the lacking names.
  std::span<const ColumnRole> identifyingRoles;
  std::span<const std::string_view> lackingNames;
  NumberForm numberForm = NumberForm::German;
  DateForm dateForm = DateForm::DayMonthYear;
  CaseTypeNames caseTypes;
  LinkTypeNames linkTypes;
  std::string_view completedStatus;  // the status of a completed row
  std::string_view homeCurrency;     // the currency the books keep
  PatternPreset patterns = PatternPreset::Extended;

  // The role's name in this layout; empty when the layout has no such column.
  std::string_view ColumnName(ColumnRole role) const;
  bool Has(ColumnRole role) const { return !ColumnName(role).empty(); }
};

// Every known profile, in the order they are recognised.
std::span<const StatementProfile> KnownProfiles();
// The profile of a known layout; the classic one, which the first-start settings fit, for Unknown.
const StatementProfile& ProfileOf(ExportLayout layout);
// The known profile whose first line the statement has; nothing when it is none of them.
const StatementProfile* RecognizeProfile(const StatementTable& statement);

// The statement's columns by role, found once. A role is looked up by the recognised layout's
// name, then by every known layout's name in recognition order, so that a statement of no known
// layout (an export the user cut short, say) finds what any layout calls it. Its numbers and dates
// read in the recognised layout's forms, else the classic one's.
class StatementColumns {
 public:
  StatementColumns() = default;
  explicit StatementColumns(const StatementTable& statement);

  std::optional<std::size_t> Of(ColumnRole role) const {
    return columns_[static_cast<std::size_t>(role)];
  }
  const StatementProfile& Profile() const { return *profile_; }
  NumberForm Numbers() const { return profile_->numberForm; }
  DateForm Dates() const { return profile_->dateForm; }

 private:
  const StatementProfile* profile_ = &ProfileOf(ExportLayout::Unknown);
  std::array<std::optional<std::size_t>, kColumnRoleCount> columns_{};
};
