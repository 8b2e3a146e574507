/*
 * Ties together the saved settings, the loaded statement, its rows and the host. A load clears the
 * rows and the linked-row cache, MakeContext then bundles statement, settings, rules and links for
 * the checks, and the balance methods use that context to decide which rows count. BalancesAfter
 * runs the checks once and passes the result on both to the host's balance and to the comparison
 * with PayPal's. Until Attach is called, an UnattachedHost stands in, so host_ can be called from
 * the start.
 */
#include "session/ImportSession.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "text/Text.h"

namespace {

// The settings file reads a value without its surrounding white space and without one pair of
// enclosing quotation marks. A value that either would change is written enclosed in quotation
// marks, so that the next start shows what the window showed at closing (the lone blank of the
// range box among them).
std::string AsReadBack(const std::string& value) {
  // A value already in a pair of marks would lose them when read, so 'x' is written as "'x'". A
  // single mark alone is no pair, hence the minimum length of 2.
  const bool enclosed = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
  if (!enclosed && TrimProfileSpace(value).size() == value.size()) return value;
  return '"' + value + '"';
}

}  // namespace

SessionFiles SessionFiles::In(const std::filesystem::path& dataFolder) {
  return {std::filesystem::path(dataFolder.string() + "/settings.ini"),
          std::filesystem::path(dataFolder.string() + "/rules.ini")};
}

ImportSession::ImportSession(const SessionInputs& inputs, const SessionFiles& files,
                             MissingSettings missing)
    : inputs_(inputs),
      settings_(files.settings),
      rules_(files.rules),
      host_(std::make_unique<UnattachedHost>()) {
  table_.SetEditListener(&tableEdits_);
  // The defaults have to be written before the load below, so that a first start already reads
  // them.
  if (missing == MissingSettings::WriteDefaults) settings_.WriteDefaultSettings();
  savedValues_ = settings_.LoadSavedSettings();
  settingsReadError_ = settings_.CheckReadable();
}

std::error_code ImportSession::SaveValues(const ExitValues& values) {
  // The values are kept as given; the added quotation marks belong to the file alone.
  savedValues_ = values;
  return settings_.SaveSettings({AsReadBack(values.paypalAccount),
                                 AsReadBack(values.transitAccount), AsReadBack(values.feeAccount),
                                 AsReadBack(values.lastRange), AsReadBack(values.lastImportFile)});
}

void ImportSession::Attach(std::unique_ptr<Host> host) {
  host_ = std::move(host);
}

std::vector<std::string> ImportSession::DocumentRanges() {
  std::vector<std::string> ranges;
  // Argument 1 asks for the first range and 0 for the next one; an empty answer ends the list.
  for (std::string range = host_->GetDocumentRange(1); !range.empty();
       range = host_->GetDocumentRange(0)) {
    ranges.push_back(std::move(range));
  }
  return ranges;
}

StatementReadResult ImportSession::LoadStatement(const std::string& path, Progress* progress) {
  // path may be the remembered path itself: it is copied before that changes.
  std::string loaded = path;
  // The previous path is kept in pathBeforeLoad_, and the new one is remembered before the read,
  // whatever its result.
  pathBeforeLoad_ = std::exchange(savedValues_.lastImportFile, loaded);
  links_.reset();
  // The rows' booking texts are made from the statement: the rows go before it changes (a fill
  // always follows).
  rows_.Clear();
  renderer_.Clear();
  return ReadStatementTable(loaded, statement_, progress);
}

void ImportSession::LoadStatement(StatementTable statement) {
  // The rows point into the statement they were started with, so they are cleared before it is
  // replaced.
  rows_.Clear();
  renderer_.Clear();
  statement_ = std::move(statement);
  // No file is involved here: the remembered path stays, and the path before the load is the same
  // one.
  pathBeforeLoad_ = savedValues_.lastImportFile;
  links_.reset();
}

UserSettings ImportSession::StatementSettings() const {
  return SettingsForLayout(settings_.ReadUserSettings(), RecognizeLayout(statement_));
}

ImportContext ImportSession::MakeContext() const {
  const UserSettings settings = StatementSettings();
  // The key holds the settings that the links are remembered by. The line feeds keep neighbouring
  // values apart: "ab" and "c" must not give the same key as "a" and "bc".
  std::string key = settings.linkColumn;
  for (const std::string* list :
       {&settings.grossColumn, &settings.feeColumn, &settings.conversionTypes,
        &settings.releaseTypes, &settings.reversalTypes}) {
    key += '\n';
    key += *list;
  }
  // The key says nothing about the statement, which is why both LoadStatement methods reset
  // links_. Otherwise the search over all rows is repeated only when one of these settings
  // changes.
  if (!links_ || key != linksKey_) {
    links_ = std::make_shared<const LinkedRows>(FindLinkedRows(statement_, settings));
    linksKey_ = std::move(key);
  }
  return ImportContext(statement_, settings, rules_.LoadRules(), inputs_.AccountTexts(), links_);
}

// ---- balances ----

std::optional<std::int64_t> ImportSession::BalanceBefore() {
  // Unattached there is no balance.
  lastBalanceBefore_.reset();
  // Both values are reset before the attachment test, so that BalancesAfter cannot pick up figures
  // from an earlier call.
  lastInBatch_.reset();
  if (!IsAttached()) return std::nullopt;
  std::int16_t unused = 0;
  const std::int32_t paypal = ReadDecimalInt(savedValues_.paypalAccount);
  lastBalanceBefore_ = host_->GetAccountBalance(paypal, unused);
  lastInBatch_ = host_->GetAccountBatchMovement(paypal);
  return lastBalanceBefore_;
}

std::optional<std::int64_t> ImportSession::BalanceAfter(const ImportContext& context,
                                                        const std::vector<bool>* counted) {
  const std::optional<std::int64_t> before = BalanceBefore();
  if (!before) return std::nullopt;
  std::int64_t total = *before;
  for (int row = 0; row < rows_.Count(); ++row) {
    // A given list needs an entry for each row and replaces the checks; without one, inactive rows
    // are skipped before CheckRow is called.
    const bool counts = counted ? (*counted)[static_cast<std::size_t>(row)]
                                : IsRowActive(row) && CheckRow(row, context).passed;
    // The fee is added with its own sign: a gross of 10000 cents and a fee of -350 move the
    // balance by 9650.
    if (counts) total += rows_.GrossCents(row) + rows_.FeeCents(row);
  }
  return total;
}

std::optional<Reconciliation> ImportSession::ReconcileWithPaypal(const ImportContext& context,
                                                                 const std::vector<bool>* counted) {
  // Without PayPal's balance there is nothing to compare: no row needs its verdict for it.
  if (!context.BalanceColumnsFound().balance) {
    rows_.SetGaps({});
    renderer_.ShowGaps(nullptr);
    return std::nullopt;
  }
  // One entry of statement_ is not a data row. With no data rows the limit is 0, which leaves out
  // the blank row shown in their place; an empty statement gives -1, which the next line raises to
  // 0.
  const int rows = std::min(rows_.Count(), static_cast<int>(statement_.size()) - 1);
  std::vector<std::int64_t> booked(static_cast<std::size_t>(std::max(rows, 0)));
  std::vector<bool> inBooks(booked.size());
  for (int row = 0; row < rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    // Recorded before the test below, so that a row already posted is marked even if it does not
    // count now.
    inBooks[at] = rows_.Posted().Find(at) != nullptr;
    const bool counts =
        counted ? (*counted)[at] : IsRowActive(row) && CheckRow(row, context).passed;
    if (!counts) continue;
    booked[at] = rows_.GrossCents(row) + rows_.FeeCents(row);
  }
  // A converted payment is booked in euros, which its euro side moved in PayPal's euro balance.
  const LinkedRows& links = context.Links();
  for (int row = 0; row < rows; ++row) {
    const ConvertedAmounts* converted = links.Converted(row);
    if (!converted || converted->euroSide >= rows) continue;
    // The amount moves and is not counted twice: if row 4 has 9650 cents and its euro side is row
    // 6, row 6 gains 9650 and row 4 drops to 0. A euro side beyond the compared rows leaves the
    // amount where it is.
    booked[static_cast<std::size_t>(converted->euroSide)] += booked[static_cast<std::size_t>(row)];
    booked[static_cast<std::size_t>(row)] = 0;
  }
  std::optional<Reconciliation> reconciliation =
      Reconcile(statement_, context.BalanceColumnsFound(), booked, inBooks);
  // Without a result the rows get an empty list, so that gaps from an earlier comparison do not
  // linger.
  rows_.SetGaps(reconciliation ? reconciliation->gaps : std::vector<RowGap>());
  renderer_.ShowGaps(reconciliation ? &*reconciliation : nullptr);
  return reconciliation;
}

ImportSession::Balances ImportSession::BalancesAfter(const ImportContext& context,
                                                     const std::vector<bool>* counted) {
  std::vector<bool> checkedNow;
  // Verdicts are gathered only if one of the two balances can be worked out. checkedNow is
  // declared outside the block because counted points to it until the end.
  const bool verdictsNeeded = IsAttached() || context.BalanceColumnsFound().balance.has_value();
  if (!counted && verdictsNeeded) {
    checkedNow = CountedRows(context);
    counted = &checkedNow;
  }
  Balances balances;
  // Has to come first: it calls BalanceBefore, which refreshes the two values read next.
  balances.after = BalanceAfter(context, counted);
  balances.before = lastBalanceBefore_;
  balances.inBatch = lastInBatch_;
  balances.paypal = ReconcileWithPaypal(context, counted);
  return balances;
}

std::vector<bool> ImportSession::CountedRows(const ImportContext& context) {
  std::vector<bool> counted(static_cast<std::size_t>(rows_.Count()));
  for (int row = 0; row < rows_.Count(); ++row) {
    counted[static_cast<std::size_t>(row)] = IsRowActive(row) && CheckRow(row, context).passed;
  }
  return counted;
}

std::string ImportSession::TodayText() const {
  // A date set in today_ takes precedence over the clock.
  if (!today_.empty()) return today_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 stand for month 3 of 2024.
  return TwoDigits(local.tm_mday) + "." + TwoDigits(local.tm_mon + 1) + "." +
         std::to_string(local.tm_year + 1900);
}
