/*
 * Picks the sale rows that can become debtors and splits two settings lists, then looks up single
 * field values in them. DebtorFieldValue works on the lists CollectDebtorData returned, so a
 * settings change shows only after collecting again.
 */
#include "debtors/DebtorData.h"

#include <optional>

#include "config/Settings.h"
#include "import/BookingCase.h"
#include "import/CaseKind.h"
#include "import/StatementLookup.h"
#include "text/Text.h"

namespace {

// The partner of the first element at an even place equal to name; an element in the last
// place of a list of odd length has none.
std::optional<std::string_view> PairPartner(const CMyStringArray& pairs, std::string_view name) {
  // Stepping by two keeps partners from matching as names: in the default map "Name" is found at
  // index 4, not at 1, where it is the partner of "Bezeichnung".
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (EqualsIgnoreCaseAZ(pairs[i], name)) return pairs[i + 1];
  }
  return std::nullopt;
}

}  // namespace

DebtorData CollectDebtorData(RowSource& table, const SettingsFile& settings) {
  DebtorData data;
  const int rows = table.RowCount();
  for (int row = 0; row < rows; ++row) {
    if (!table.IsRowActive(row) || !table.CheckRow(row)) continue;
    const BookingCase* booking = FindBookingCase(table.Case(row));
    if (booking && booking->givesDebtors) data.salesRows.push_back(row);
  }
  SplitFields(settings.ReadUserSetting(settings::kDebtorFieldMap, settings::kDefaultDebtorFieldMap),
              data.fieldMap, '|');
  SplitFields(settings.ReadUserSetting(settings::kDebtorDefaults, settings::kDefaultDebtorDefaults),
              data.defaults, '|');
  return data;
}

std::string DebtorFieldValue(const DebtorData& data, const StatementTable& statement,
                             std::string_view fieldName, int dataRow) {
  // The column title carries a star that the default map's key lacks.
  if (EqualsIgnoreCaseAZ(fieldName, "Bezeichnung*")) fieldName = "Bezeichnung";
  // A mapped field returns here even when its cell is empty, so its default is not consulted.
  if (auto column = PairPartner(data.fieldMap, fieldName)) {
    return std::string(StatementField(statement, FindStatementColumn(statement, *column), dataRow));
  }
  if (auto value = PairPartner(data.defaults, fieldName)) return std::string(*value);
  return {};
}
