#pragma once

// A statement and settings held in memory, for detection, default accounts and rules without a
// window or files.
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "import/ImportContext.h"
#include "import/StatementTable.h"

// The user settings a first start writes and reads back.
inline UserSettings FirstStartSettings() {
  using namespace settings;
  UserSettings user;
  user.dateColumn = kDefaultDateColumn;
  user.grossColumn = kDefaultGrossColumn;
  user.feeColumn = kDefaultFeeColumn;
  user.bookingTextColumns = kDefaultBookingTextColumns;
  user.splitFeeText = kDefaultSplitFeeText;
  user.splitRevenueText = kDefaultSplitRevenueText;
  user.caseCriteria = {{std::string(kCaseTransferIn), std::string(kDefaultCaseTransferIn)},
                       {std::string(kCaseTransferOut), std::string(kDefaultCaseTransferOut)},
                       {std::string(kCasePurchase), std::string(kDefaultCasePurchase)},
                       {std::string(kCaseSale), std::string(kDefaultCaseSale)}};
  user.debtorFieldMap = kDefaultDebtorFieldMap;
  user.debtorDefaults = kDefaultDebtorDefaults;
  user.balanceColumn = kDefaultBalanceColumn;
  user.linkColumn = kDefaultLinkColumn;
  user.conversionTypes = kDefaultConversionTypes;
  user.releaseTypes = kDefaultReleaseTypes;
  user.reversalTypes = kDefaultReversalTypes;
  return user;
}

inline void SetCaseList(UserSettings& user, std::string_view key, std::string_view value) {
  user.caseCriteria[std::string(key)] = value;
}

// The rules a first start writes, as the rules file lists them.
inline const std::vector<std::string> kFirstStartRules = {"01|kauf|3400|", "02|verkauf|8400|"};

// The account fields' start values.
inline const AccountFieldTexts kStartAccounts = {"1210", "1360", "4970"};

// A statement of a header and data rows.
inline StatementTable MakeStatement(const std::vector<std::string>& header,
                                    const std::vector<std::vector<std::string>>& rows) {
  StatementTable table;
  auto add = [&table](const std::vector<std::string>& fields) {
    table.AddRow();
    for (const std::string& field : fields) table.AddField(field);
  };
  add(header);
  for (const std::vector<std::string>& row : rows) add(row);
  return table;
}
