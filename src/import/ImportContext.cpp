/*
 * Answers what the import needs to know about a data row: amounts, date, booking text, case,
 * default accounts and the verdict of the row check. The constructor resolves columns, case lists
 * and rules once. Amounts then feeds DetectCase, and the kind and amounts together choose the
 * accounts. DetectCase also records its result in cases_, which CheckRow and the one-argument
 * DetectCase read before they compute anything. Since const methods write cases_ and dateBuffer_,
 * one context must not be used by two threads at once.
 */
#include "import/ImportContext.h"

#include "import/BookingCase.h"
#include "import/ImportColumns.h"
#include "import/RecordFields.h"
#include "import/RowCheck.h"
#include "import/StatementLookup.h"
#include "kit/CellTable.h"
#include "text/Amount.h"
#include "text/Fields.h"

namespace {

std::string CentsAmountText(std::int64_t cents) {
  // The divisor is a double so that the cents survive: 12345 becomes 123.45.
  return AmountText(static_cast<double>(cents) / 100.0);
}

}  // namespace

LinkedRows FindLinkedRows(const StatementTable& statement, const UserSettings& settings) {
  LinkColumns columns;
  columns.link = FindStatementColumn(statement, settings.linkColumn);
  // Without a link column no row can refer to another, so the other columns are not even looked
  // up.
  if (!columns.link) return {};
  const StatementColumns roles(statement);
  columns.code = roles.Of(ColumnRole::TransactionCode);
  columns.type = roles.Of(ColumnRole::Type);
  columns.currency = roles.Of(ColumnRole::Currency);
  // Gross and fee go by the names in the settings, as in the ImportContext constructor, so that
  // links and row amounts read the same columns; the columns around them go by their role.
  columns.gross = FindStatementColumn(statement, settings.grossColumn);
  columns.fee = FindStatementColumn(statement, settings.feeColumn);
  columns.net = roles.Of(ColumnRole::Net);
  columns.numbers = roles.Numbers();
  const LinkTypes types{SplitTypeList(settings.conversionTypes),
                        SplitTypeList(settings.releaseTypes),
                        SplitTypeList(settings.reversalTypes)};
  return LinkedRows(statement, columns, types);
}

// Links that are passed in must come from the same statement, because they are asked by data row.
// With a null pointer they are found here from the statement and settings.
ImportContext::ImportContext(const StatementTable& statement, const UserSettings& settings,
                             const std::vector<std::string>& ruleEntries,
                             AccountFieldTexts accounts, std::shared_ptr<const LinkedRows> links)
    : statement_(statement),
      columns_(statement),
      dateColumn_(FindStatementColumn(statement, settings.dateColumn)),
      grossColumn_(FindStatementColumn(statement, settings.grossColumn)),
      feeColumn_(FindStatementColumn(statement, settings.feeColumn)),
      detector_(settings, statement),
      rules_(ruleEntries),
      accounts_(std::move(accounts)),
      balanceColumns_(FindBalanceColumns(statement, settings.balanceColumn, settings.dateColumn,
                                         settings.grossColumn, settings.feeColumn)),
      links_(links ? std::move(links)
                   : std::make_shared<const LinkedRows>(FindLinkedRows(statement, settings))),
      bookingTexts_(std::make_shared<const BookingTexts>(statement, settings.bookingTextColumns)) {}

std::string_view ImportContext::FieldByName(std::string_view name, int dataRow) const {
  // The name is searched for on each call, unlike the date, gross and fee columns, which the
  // constructor has resolved.
  return StatementField(statement_, FindStatementColumn(statement_, name), dataRow);
}

std::string_view ImportContext::DateText(int dataRow) const {
  const std::string_view field = StatementField(statement_, dateColumn_, dataRow);
  if (columns_.Dates() == kRecordDateForm) return field;
  dateBuffer_ = RecordDateText(field, dateShape_);
  // The returned view refers to text kept in dateBuffer_, which the next call that converts a date
  // replaces; a caller that needs it longer must copy it.
  return dateBuffer_;
}

void ImportContext::MarkInvalidFields(int dataRow, RowAmounts& amounts) const {
  auto invalid = [this, dataRow](const std::optional<std::size_t>& column) {
    const std::string_view field = StatementField(statement_, column, dataRow);
    return !field.empty() && !IsAmountInForm(field, columns_.Numbers());
  };
  // The flags are only ever raised here, so calls for several rows add up their faults in one
  // RowAmounts. An empty field is not a fault.
  amounts.grossInvalid |= invalid(grossColumn_);
  amounts.feeInvalid |= invalid(feeColumn_);
}

RowAmounts ImportContext::Amounts(int dataRow) const {
  if (const ConvertedAmounts* converted = links_->Converted(dataRow)) {
    // Written by AmountText, so in the German form whatever the statement's.
    RowAmounts amounts = MakeRowAmounts(CentsAmountText(converted->euroGross),
                                        CentsAmountText(converted->euroFee), NumberForm::German);
    // The amounts above are computed and so well formed whatever the fields say. A field that is
    // no amount, in this row or in either side of the conversion, would go unnoticed without this
    // check.
    for (int row : {dataRow, converted->foreignSide, converted->euroSide}) {
      MarkInvalidFields(row, amounts);
    }
    return amounts;
  }
  return MakeRowAmounts(StatementField(statement_, grossColumn_, dataRow),
                        StatementField(statement_, feeColumn_, dataRow), columns_.Numbers());
}

std::int64_t ImportContext::GrossCents(int dataRow) const {
  // The same euro gross that Amounts turns into text, here without the way through text.
  if (const ConvertedAmounts* converted = links_->Converted(dataRow)) return converted->euroGross;
  const std::string_view field = StatementField(statement_, grossColumn_, dataRow);
  // A text that is no amount has no cents; it would be read as some other number.
  if (!field.empty() && !IsAmountInForm(field, columns_.Numbers())) return 0;
  return AmountCents(NormalisedAmountText(field, columns_.Numbers()));
}

std::string ImportContext::BookingText(int dataRow) const {
  return bookingTexts_->Text(dataRow);
}

const ImportContext::DetectedCase* ImportContext::Detected(int dataRow) const {
  // A row counts as cached only after a detection has filled its entry; until the first one cases_
  // is empty and the size test fails for every row.
  bool cached = dataRow >= 0 && static_cast<std::size_t>(dataRow) < cases_.size() &&
                cases_[static_cast<std::size_t>(dataRow)].known;
  return cached ? &cases_[static_cast<std::size_t>(dataRow)] : nullptr;
}

CaseKind ImportContext::DetectCase(int dataRow) const {
  const DetectedCase* detected = Detected(dataRow);
  return detected ? detected->Kind() : DetectCase(dataRow, Amounts(dataRow));
}

CaseKind ImportContext::DetectCase(int dataRow, const RowAmounts& amounts) const {
  // A row the links leave out is not shown to the detector, even if its fields would fit a case.
  CaseKind kind = links_->LeftOut(dataRow) ? CaseKind::Ignore : detector_.Detect(dataRow, amounts);
  // A converted row that came out as Ignore gets a second try with the fields of its euro side.
  // The amounts stay the converted ones, so the sign and fee conditions judge the same money.
  if (const ConvertedAmounts* converted = links_->Converted(dataRow);
      kind == CaseKind::Ignore && converted) {
    kind = detector_.Detect(converted->euroSide, amounts);
  }
  // Its fields may be cut wrongly, so that none fits the criteria: such a row is not ignored
  // unseen but left without a case, active, for the row check to fail. So is a row whose
  // amounts are no amounts: neither the criteria's signs nor an ignored row's money are known.
  if (kind == CaseKind::Ignore && HasStrayQuote(dataRow)) kind = CaseKind::None;
  // This overrides a detected case too, whereas a stray quote changes the kind only of an ignored
  // row.
  if (amounts.AnyInvalid()) kind = CaseKind::None;
  // The first line holds the field names: 5 lines give 4 data rows, 0 to 3. The test keeps an
  // empty statement from wrapping 0 - 1 to a huge count.
  std::size_t dataRows = statement_.size() > 1 ? statement_.size() - 1 : 0;
  if (dataRow >= 0 && static_cast<std::size_t>(dataRow) < dataRows) {
    if (cases_.empty()) cases_.resize(dataRows);
    // The entry keeps the flags of the amounts passed in, and CheckRow later trusts them, so
    // callers must pass the row's own amounts. A row outside the statement still gets a kind but
    // is not recorded.
    cases_[static_cast<std::size_t>(dataRow)] = DetectedCase{true,
                                                             static_cast<std::uint8_t>(kind),
                                                             amounts.grossNegative,
                                                             amounts.feeNonZero,
                                                             amounts.grossInvalid,
                                                             amounts.feeInvalid};
  }
  return kind;
}

std::string ImportContext::CounterAccount(const BookingCase& booking,
                                          std::string_view bookingText) const {
  // A case without rules is booked against the transit account; the others let their rule group
  // choose by the booking text.
  switch (booking.rules) {
    case RuleGroup::None:
      return accounts_.transit;
    case RuleGroup::Purchase:
      return rules_.ApplyPurchaseRules(bookingText);
    case RuleGroup::Sale:
      return rules_.ApplySalesRules(bookingText);
  }
  return {};
}

// Each case's own amounts put PayPal's account where the case's name says: money in on the
// debit side, out on the credit side. A pattern that lets a case take the other sign books the
// money the way it moved.
std::string ImportContext::DefaultDebitAccount(CaseKind kind, const RowAmounts& amounts,
                                               std::string_view bookingText) const {
  const BookingCase* booking = FindBookingCase(kind);
  if (!booking) return {};
  // A purchase of -50 debits the account its rules give and credits accounts_.paypal. A refund of
  // +50 under the same case swaps the two sides.
  return amounts.grossNegative ? CounterAccount(*booking, bookingText) : accounts_.paypal;
}

std::string ImportContext::DefaultCreditAccount(CaseKind kind, const RowAmounts& amounts,
                                                std::string_view bookingText) const {
  const BookingCase* booking = FindBookingCase(kind);
  if (!booking) return {};
  // This must turn on the same flag as the debit side, with the accounts swapped; otherwise both
  // sides of a row could get the same account.
  return amounts.grossNegative ? accounts_.paypal : CounterAccount(*booking, bookingText);
}

std::string ImportContext::DefaultFeeAccount(CaseKind kind, const RowAmounts& amounts) const {
  const BookingCase* booking = FindBookingCase(kind);
  // Whether a fee is booked depends on the case as well as on the amount: RowRecordShape must give
  // the split record for this case and fee state.
  if (booking && RowRecordShape(*booking, amounts.feeNonZero) == RecordShape::SplitWithFee) {
    return accounts_.fee;
  }
  return {};
}

std::string ImportContext::DefaultDebitAccount(const CellTable& table, int row) const {
  const RowAmounts amounts = Amounts(row);
  // One index serves the statement and the table, so both must list the rows in the same order.
  // The booking text is taken from the table's cell, so the rules judge the text shown there.
  return DefaultDebitAccount(DetectCase(row, amounts), amounts, table.GetItemText(row, col::kText));
}

std::string ImportContext::DefaultCreditAccount(const CellTable& table, int row) const {
  const RowAmounts amounts = Amounts(row);
  return DefaultCreditAccount(DetectCase(row, amounts), amounts,
                              table.GetItemText(row, col::kText));
}

std::string ImportContext::DefaultFeeAccount(int row) const {
  RowAmounts amounts = Amounts(row);
  return DefaultFeeAccount(DetectCase(row, amounts), amounts);
}

int ImportContext::LookupRule(const CellTable& table, int row) const {
  // The case is the text in the table's cell, not the detected kind, so the rule follows what the
  // cell says.
  return rules_.LookupRule(table.ItemText(row, col::kCase), table.ItemText(row, col::kText));
}

bool ImportContext::HasStrayQuote(int dataRow) const {
  return dataRow >= 0 && statement_.HasStrayQuote(static_cast<std::size_t>(dataRow) + 1);
}

RowVerdict ImportContext::CheckRow(const CellTable& table, int row) const {
  const int rule = LookupRule(table, row);
  RowFileFaults faults{HasStrayQuote(row),
                       !IsStorableCode(StatementField(statement_, CodeColumn(), row))};
  const DetectedCase* detected = Detected(row);
  // A recorded detection spares reading and parsing the amounts again.
  if (detected) {
    RowAmounts flags;  // the texts stay empty: the check reads the flags alone
    flags.grossNegative = detected->grossNegative;
    flags.feeNonZero = detected->feeNonZero;
    faults.grossInvalid = detected->grossInvalid;
    faults.feeInvalid = detected->feeInvalid;
    return CheckImportRow(table, row, detected->Kind(), flags, faults, rule, rules_.RuleLine(rule));
  }
  const RowAmounts amounts = Amounts(row);
  faults.grossInvalid = amounts.grossInvalid;
  faults.feeInvalid = amounts.feeInvalid;
  // DetectCase records the row, so the next check of it takes the shorter way above.
  return CheckImportRow(table, row, DetectCase(row, amounts), amounts, faults, rule,
                        rules_.RuleLine(rule));
}
