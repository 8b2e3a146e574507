#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/RowSource.h"
#include "import/StatementTable.h"
#include "text/Fields.h"

class SettingsFile;

// What the command "Debitorenkonten aus Verkäufen ..." gathers before the debtor dialog opens:
// the sales to propose and the two settings lists, read afresh by every command.
struct DebtorData {
  std::vector<std::int32_t> salesRows;  // import-table rows, ascending; also data rows
  CMyStringArray fieldMap;              // pairs: debtor field | statement column
  CMyStringArray defaults;              // pairs: debtor field | fixed value
};

// The active sales that pass the row check, in table order, and the two lists from the settings
// file as it is now.
DebtorData CollectDebtorData(RowSource& table, const SettingsFile& settings);

// The initial text of a debtor field for the sale in dataRow: the statement column the first
// matching map pair names (empty when the statement lacks it), else the first matching default,
// else empty. "Bezeichnung*" is read as "Bezeichnung"; names match ignoring A-Z case.
std::string DebtorFieldValue(const DebtorData& data, const StatementTable& statement,
                             std::string_view fieldName, int dataRow);
