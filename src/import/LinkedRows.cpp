#include "import/LinkedRows.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "import/Reconciliation.h"
#include "import/StatementLookup.h"

namespace {

constexpr std::string_view kEuro = "EUR";

// What the search needs of a row, read once.
struct RowFacts {
  std::string_view code, link, type, currency;
  std::int64_t net = 0;
  std::int64_t gross = 0, fee = 0;
  bool withoutNet = false;  // fee and net both empty: a cart item's line
};

bool IsOneOf(std::string_view value, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// value * numerator / denominator rounded half away from zero; nothing when it would overflow.
std::optional<std::int64_t> ScaledHalfAway(std::int64_t value, std::int64_t numerator,
                                           std::int64_t denominator) {
  std::int64_t product = 0;
  if (denominator == 0 || __builtin_mul_overflow(value, numerator, &product)) return std::nullopt;
  const bool negative = (product < 0) != (denominator < 0);
  if (product == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = denominator < 0 ? -denominator : denominator;
  if (magnitude > std::numeric_limits<std::int64_t>::max() / 2) return std::nullopt;
  const std::int64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
  return negative ? -rounded : rounded;
}

using RowsByCode = std::unordered_map<std::string_view, std::vector<int>>;

}  // namespace

// Finds the events of a statement's rows into a LinkedRows.
class LinkedRowsFinder {
 public:
  LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                   const LinkTypes& types, LinkedRows& found);

 private:
  void ReadFacts(const StatementTable& statement, const LinkColumns& columns);
  // The other rows the row is tied to: the one its link names, those whose link names it, those
  // that repeat its code; in file order within each kind.
  std::vector<int> Related(int row) const;
  bool Free(int row) const { return links_[static_cast<std::size_t>(row)].role == LinkRole::None; }
  const RowFacts& Facts(int row) const { return facts_[static_cast<std::size_t>(row)]; }
  RowLink& Link(int row) { return links_[static_cast<std::size_t>(row)]; }
  bool OfTypes(int row, std::initializer_list<const std::vector<std::string>*> lists) const;

  void FindCartItems();
  void FindConversions();
  void FindConversionOf(int payment);
  void FindCancellingPairs();
  void FindEventsReachingPast();

  const LinkTypes& types_;
  std::vector<RowFacts> facts_;
  RowsByCode byCode_, byLink_;
  std::vector<RowLink>& links_;
  std::vector<std::pair<int, ConvertedAmounts>>& converted_;
};

LinkedRowsFinder::LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                                   const LinkTypes& types, LinkedRows& found)
    : types_(types), links_(found.rows_), converted_(found.converted_) {
  ReadFacts(statement, columns);
  links_.assign(facts_.size(), RowLink{});
  FindCartItems();
  FindConversions();
  FindCancellingPairs();
  FindEventsReachingPast();
}

bool LinkedRowsFinder::OfTypes(int row,
                               std::initializer_list<const std::vector<std::string>*> lists) const {
  for (const std::vector<std::string>* list : lists) {
    if (IsOneOf(Facts(row).type, *list)) return true;
  }
  return false;
}

void LinkedRowsFinder::ReadFacts(const StatementTable& statement, const LinkColumns& columns) {
  const int dataRows = static_cast<int>(statement.size()) - 1;
  facts_.resize(static_cast<std::size_t>(std::max(dataRows, 0)));
  for (int row = 0; row < dataRows; ++row) {
    RowFacts& facts = facts_[static_cast<std::size_t>(row)];
    facts.code = StatementField(statement, columns.code, row);
    facts.link = StatementField(statement, columns.link, row);
    facts.type = StatementField(statement, columns.type, row);
    facts.currency = StatementField(statement, columns.currency, row);
    const std::string_view fee = StatementField(statement, columns.fee, row);
    const std::string_view net = StatementField(statement, columns.net, row);
    facts.gross = AmountCents(StatementField(statement, columns.gross, row));
    facts.fee = AmountCents(fee);
    facts.net = net.empty() ? facts.gross + facts.fee : AmountCents(net);
    facts.withoutNet = columns.net && fee.empty() && net.empty();
    if (!facts.code.empty()) byCode_[facts.code].push_back(row);
    if (!facts.link.empty()) byLink_[facts.link].push_back(row);
  }
}

std::vector<int> LinkedRowsFinder::Related(int row) const {
  std::vector<int> related;
  auto add = [&](const RowsByCode& index, std::string_view key) {
    if (key.empty()) return;
    const auto found = index.find(key);
    if (found == index.end()) return;
    for (int other : found->second) {
      if (other != row) related.push_back(other);
    }
  };
  const RowFacts& facts = Facts(row);
  add(byCode_, facts.link);
  add(byLink_, facts.code);
  add(byCode_, facts.code);
  return related;
}

// An item repeats its parent's code without fee and net; the parent alone carries the money.
void LinkedRowsFinder::FindCartItems() {
  for (int row = 0; row < static_cast<int>(facts_.size()); ++row) {
    if (!Facts(row).withoutNet || Facts(row).code.empty()) continue;
    for (int other : byCode_.at(Facts(row).code)) {
      if (other == row || Facts(other).withoutNet) continue;
      Link(row) = RowLink{LinkRole::CartItem, other};
      break;
    }
  }
}

void LinkedRowsFinder::FindConversions() {
  for (int row = 0; row < static_cast<int>(facts_.size()); ++row) {
    const RowFacts& facts = Facts(row);
    const bool foreign = !facts.currency.empty() && facts.currency != kEuro;
    if (foreign && facts.net != 0 && Free(row) && !IsOneOf(facts.type, types_.conversions)) {
      FindConversionOf(row);
    }
  }
}

// The foreign side takes the payment's net out of (or puts it into) the foreign currency; the
// euro side moves the euros, in the payment's direction. Either may be tied to the payment
// directly or through the other side.
void LinkedRowsFinder::FindConversionOf(int payment) {
  const RowFacts& paid = Facts(payment);
  auto conversion = [&](int row) {
    return Free(row) && IsOneOf(Facts(row).type, types_.conversions);
  };
  int foreignSide = -1;
  for (int row : Related(payment)) {
    if (conversion(row) && Facts(row).currency == paid.currency && Facts(row).net == -paid.net) {
      foreignSide = row;
      break;
    }
  }
  if (foreignSide < 0) return;
  auto euroSide = [&](int row) {
    const std::int64_t net = Facts(row).net;
    return row != foreignSide && conversion(row) && Facts(row).currency == kEuro && net != 0 &&
           (net > 0) == (paid.net > 0);
  };
  std::vector<int> candidates = Related(payment);
  const std::vector<int> throughForeign = Related(foreignSide);
  candidates.insert(candidates.end(), throughForeign.begin(), throughForeign.end());
  const auto euro = std::find_if(candidates.begin(), candidates.end(), euroSide);
  if (euro == candidates.end()) return;

  ConvertedAmounts amounts;
  amounts.currency = std::string(paid.currency);
  amounts.foreignGross = paid.gross;
  amounts.foreignFee = paid.net - paid.gross;
  const std::int64_t euroNet = Facts(*euro).net;
  const std::optional<std::int64_t> euroFee = ScaledHalfAway(amounts.foreignFee, euroNet, paid.net);
  if (!euroFee) return;
  amounts.euroFee = *euroFee;
  amounts.euroGross = euroNet - *euroFee;
  amounts.foreignSide = foreignSide;
  amounts.euroSide = *euro;
  Link(foreignSide) = RowLink{LinkRole::Conversion, payment};
  Link(*euro) = RowLink{LinkRole::Conversion, payment};
  Link(payment) = RowLink{LinkRole::ConvertedPayment, *euro};
  converted_.emplace_back(payment, std::move(amounts));
}

// A release or reversal and the row it cancels: tied together, the same currency, opposite nets.
void LinkedRowsFinder::FindCancellingPairs() {
  for (int row = 0; row < static_cast<int>(facts_.size()); ++row) {
    const RowFacts& facts = Facts(row);
    const bool release = IsOneOf(facts.type, types_.releases);
    if (!Free(row) || facts.net == 0 || (!release && !IsOneOf(facts.type, types_.reversals))) {
      continue;
    }
    for (int other : Related(row)) {
      const RowFacts& cancelled = Facts(other);
      if (!Free(other) || cancelled.net != -facts.net || cancelled.currency != facts.currency) {
        continue;
      }
      const LinkRole role = release ? LinkRole::HoldReleased : LinkRole::Reversed;
      Link(row) = RowLink{role, other};
      Link(other) = RowLink{role, row};
      break;
    }
  }
}

// A conversion that found no payment, or a release or reversal that found nothing to cancel,
// whose link names a row the statement does not hold: the rest of its event lies before or after
// the statement.
void LinkedRowsFinder::FindEventsReachingPast() {
  for (int row = 0; row < static_cast<int>(facts_.size()); ++row) {
    if (!Free(row)) continue;
    const RowFacts& facts = Facts(row);
    const bool linkOutside = !facts.link.empty() && !byCode_.contains(facts.link);
    if (linkOutside && OfTypes(row, {&types_.conversions, &types_.releases, &types_.reversals})) {
      Link(row) = RowLink{LinkRole::ReachesPast, -1};
    }
  }
}

LinkedRows::LinkedRows(const StatementTable& statement, const LinkColumns& columns,
                       const LinkTypes& types) {
  if (!columns.link) return;
  linkColumn_ = columns.link;
  LinkedRowsFinder(statement, columns, types, *this);
}

RowLink LinkedRows::Of(int dataRow) const {
  if (dataRow < 0 || static_cast<std::size_t>(dataRow) >= rows_.size()) return {};
  return rows_[static_cast<std::size_t>(dataRow)];
}

const ConvertedAmounts* LinkedRows::Converted(int dataRow) const {
  const auto found = std::lower_bound(
      converted_.begin(), converted_.end(), dataRow,
      [](const std::pair<int, ConvertedAmounts>& entry, int row) { return entry.first < row; });
  return found != converted_.end() && found->first == dataRow ? &found->second : nullptr;
}

bool LinkedRows::LeftOut(int dataRow) const {
  const LinkRole role = Of(dataRow).role;
  return role != LinkRole::None && role != LinkRole::ConvertedPayment &&
         role != LinkRole::ReachesPast;
}

std::string ConversionRateText(const ConvertedAmounts& amounts) {
  const std::int64_t net = amounts.ForeignNet();
  const std::int64_t scaled = ScaledHalfAway(amounts.EuroNet(), 10000, net).value_or(0);
  const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
  std::string decimals = std::to_string(magnitude % 10000);
  decimals.insert(0, 4 - decimals.size(), '0');
  return (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "," + decimals;
}

std::vector<std::string> SplitTypeList(std::string_view list) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view value = list.substr(start, end - start);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (!value.empty()) values.emplace_back(value);
    start = end + 1;
  }
  return values;
}
