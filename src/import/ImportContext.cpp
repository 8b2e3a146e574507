#include "import/ImportContext.h"

#include "import/ImportColumns.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"
#include "text/Text.h"

ImportContext::ImportContext(const StatementTable& statement, const UserSettings& settings,
                             const std::vector<std::string>& ruleEntries,
                             AccountFieldTexts accounts)
    : statement_(statement),
      dateColumn_(FindStatementColumn(statement, settings.dateColumn)),
      grossColumn_(FindStatementColumn(statement, settings.grossColumn)),
      feeColumn_(FindStatementColumn(statement, settings.feeColumn)),
      detector_(settings.caseCriteria, statement),
      rules_(ruleEntries),
      accounts_(std::move(accounts)) {
  for (const std::string& name : SplitFields(settings.bookingTextColumns, '|')) {
    bookingTextColumns_.push_back(FindStatementColumn(statement, name));
  }
}

const std::string& ImportContext::DateText(int dataRow) const {
  return StatementField(statement_, dateColumn_, dataRow);
}

RowAmounts ImportContext::Amounts(int dataRow) const {
  return MakeRowAmounts(StatementField(statement_, grossColumn_, dataRow),
                        StatementField(statement_, feeColumn_, dataRow));
}

std::string ImportContext::BookingText(int dataRow) const {
  std::size_t length = bookingTextColumns_.size();
  for (const std::optional<std::size_t>& column : bookingTextColumns_) {
    length += StatementField(statement_, column, dataRow).size();
  }
  std::string text;
  text.reserve(length);
  for (const std::optional<std::size_t>& column : bookingTextColumns_) {
    text += StatementField(statement_, column, dataRow);
    text += ' ';
  }
  return text;
}

const char* ImportContext::DetectCase(int dataRow) const {
  bool cached = dataRow >= 0 && static_cast<std::size_t>(dataRow) < cases_.size() &&
                cases_[static_cast<std::size_t>(dataRow)] != nullptr;
  return cached ? cases_[static_cast<std::size_t>(dataRow)] : DetectCase(dataRow, Amounts(dataRow));
}

const char* ImportContext::DetectCase(int dataRow, const RowAmounts& amounts) const {
  const char* caseKind = detector_.Detect(dataRow, amounts);
  std::size_t dataRows = statement_.size() > 1 ? statement_.size() - 1 : 0;
  if (dataRow >= 0 && static_cast<std::size_t>(dataRow) < dataRows) {
    if (cases_.empty()) cases_.resize(dataRows, nullptr);
    cases_[static_cast<std::size_t>(dataRow)] = caseKind;
  }
  return caseKind;
}

namespace {
bool Is(std::string_view caseKind, const char* name) {
  return EqualsIgnoreCaseAZ(caseKind, name);
}
}  // namespace

std::string ImportContext::DefaultDebitAccount(std::string_view caseKind,
                                               const std::string& bookingText) const {
  if (Is(caseKind, casekind::kTransferIn) || Is(caseKind, casekind::kSale)) {
    return accounts_.paypal;
  }
  if (Is(caseKind, casekind::kTransferOut)) return accounts_.transit;
  if (Is(caseKind, casekind::kPurchase)) return rules_.ApplyPurchaseRules(bookingText);
  return {};
}

std::string ImportContext::DefaultCreditAccount(std::string_view caseKind,
                                                const std::string& bookingText) const {
  if (Is(caseKind, casekind::kTransferIn)) return accounts_.transit;
  if (Is(caseKind, casekind::kTransferOut) || Is(caseKind, casekind::kPurchase)) {
    return accounts_.paypal;
  }
  if (Is(caseKind, casekind::kSale)) return rules_.ApplySalesRules(bookingText);
  return {};
}

std::string ImportContext::DefaultFeeAccount(std::string_view caseKind,
                                             const RowAmounts& amounts) const {
  if (Is(caseKind, casekind::kSale) && amounts.feeNonZero) return accounts_.fee;
  return {};
}
