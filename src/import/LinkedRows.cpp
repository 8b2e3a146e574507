#include "import/LinkedRows.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "import/Reconciliation.h"
#include "import/StatementLookup.h"

namespace {

constexpr std::string_view kEuro = "EUR";

// What the search needs of a row, read from the statement when asked: the finder keeps nothing
// per row but its index chains.
struct RowFacts {
  std::string_view code, link, type, currency, gross, fee, net;
  bool withoutNet = false;  // fee and net both empty: a cart item's line

  std::int64_t Gross() const { return AmountCents(gross); }
  std::int64_t Net() const { return net.empty() ? Gross() + AmountCents(fee) : AmountCents(net); }
};

// Rows by a key, each key's rows in file order: the first row per key, then a chain through the
// rows, so that a million keys cost no million small vectors.
class RowIndex {
 public:
  explicit RowIndex(std::size_t rows) : next_(rows, -1) {}
  // Rows are added from the last to the first.
  void AddBefore(std::string_view key, int row) {
    const auto [entry, added] = first_.try_emplace(key, row);
    if (added) return;
    next_[static_cast<std::size_t>(row)] = entry->second;
    entry->second = row;
  }
  bool Contains(std::string_view key) const { return first_.contains(key); }
  template <typename Visit>
  void ForEach(std::string_view key, Visit visit) const {
    if (key.empty()) return;
    const auto found = first_.find(key);
    if (found == first_.end()) return;
    for (int row = found->second; row >= 0; row = next_[static_cast<std::size_t>(row)]) visit(row);
  }

 private:
  std::unordered_map<std::string_view, int> first_;
  std::vector<int> next_;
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

}  // namespace

// Finds the events of a statement's rows into a LinkedRows.
class LinkedRowsFinder {
 public:
  LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                   const LinkTypes& types, LinkedRows& found);

 private:
  void IndexRows();
  int RowCount() const { return static_cast<int>(links_.size()); }
  // The other rows the row is tied to: the one its link names, those whose link names it, those
  // that repeat its code; in file order within each kind.
  std::vector<int> Related(int row) const;
  bool Free(int row) const { return links_[static_cast<std::size_t>(row)].role == LinkRole::None; }
  RowFacts Facts(int row) const;
  RowLink& Link(int row) { return links_[static_cast<std::size_t>(row)]; }
  bool OfTypes(int row, std::initializer_list<const std::vector<std::string>*> lists) const;

  void FindCartItems();
  void FindConversions();
  void FindConversionOf(int payment);
  void FindCancellingPairs();
  void FindEventsReachingPast();

  const StatementTable& statement_;
  const LinkColumns& columns_;
  const LinkTypes& types_;
  RowIndex byCode_, byLink_;
  std::vector<RowLink>& links_;
  std::vector<std::pair<int, ConvertedAmounts>>& converted_;
};

LinkedRowsFinder::LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                                   const LinkTypes& types, LinkedRows& found)
    : statement_(statement),
      columns_(columns),
      types_(types),
      byCode_(statement.empty() ? 0 : statement.size() - 1),
      byLink_(statement.empty() ? 0 : statement.size() - 1),
      links_(found.rows_),
      converted_(found.converted_) {
  links_.assign(statement.empty() ? 0 : statement.size() - 1, RowLink{});
  IndexRows();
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

RowFacts LinkedRowsFinder::Facts(int row) const {
  RowFacts facts;
  facts.code = StatementField(statement_, columns_.code, row);
  facts.link = StatementField(statement_, columns_.link, row);
  facts.type = StatementField(statement_, columns_.type, row);
  facts.currency = StatementField(statement_, columns_.currency, row);
  facts.gross = StatementField(statement_, columns_.gross, row);
  facts.fee = StatementField(statement_, columns_.fee, row);
  facts.net = StatementField(statement_, columns_.net, row);
  facts.withoutNet = columns_.net && facts.fee.empty() && facts.net.empty();
  return facts;
}

void LinkedRowsFinder::IndexRows() {
  for (int row = RowCount() - 1; row >= 0; --row) {
    const std::string_view code = StatementField(statement_, columns_.code, row);
    const std::string_view link = StatementField(statement_, columns_.link, row);
    if (!code.empty()) byCode_.AddBefore(code, row);
    if (!link.empty()) byLink_.AddBefore(link, row);
  }
}

std::vector<int> LinkedRowsFinder::Related(int row) const {
  std::vector<int> related;
  auto add = [&](int other) {
    if (other != row) related.push_back(other);
  };
  const RowFacts facts = Facts(row);
  byCode_.ForEach(facts.link, add);
  byLink_.ForEach(facts.code, add);
  byCode_.ForEach(facts.code, add);
  return related;
}

// An item repeats its parent's code without fee and net; the parent alone carries the money.
void LinkedRowsFinder::FindCartItems() {
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts item = Facts(row);
    if (!item.withoutNet || item.code.empty()) continue;
    int parent = -1;
    byCode_.ForEach(item.code, [&](int other) {
      if (parent < 0 && other != row && !Facts(other).withoutNet) parent = other;
    });
    if (parent >= 0) Link(row) = RowLink{LinkRole::CartItem, parent};
  }
}

void LinkedRowsFinder::FindConversions() {
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    const bool foreign = !facts.currency.empty() && facts.currency != kEuro;
    if (foreign && Free(row) && !IsOneOf(facts.type, types_.conversions) && facts.Net() != 0) {
      FindConversionOf(row);
    }
  }
}

// The foreign side takes the payment's net out of (or puts it into) the foreign currency; the
// euro side moves the euros, in the payment's direction. Either may be tied to the payment
// directly or through the other side.
void LinkedRowsFinder::FindConversionOf(int payment) {
  const RowFacts paid = Facts(payment);
  const std::int64_t paidNet = paid.Net();
  auto conversion = [&](int row) {
    return Free(row) && IsOneOf(Facts(row).type, types_.conversions);
  };
  int foreignSide = -1;
  for (int row : Related(payment)) {
    if (conversion(row) && Facts(row).currency == paid.currency && Facts(row).Net() == -paidNet) {
      foreignSide = row;
      break;
    }
  }
  if (foreignSide < 0) return;
  auto euroSide = [&](int row) {
    if (row == foreignSide || !conversion(row) || Facts(row).currency != kEuro) return false;
    const std::int64_t net = Facts(row).Net();
    return net != 0 && (net > 0) == (paidNet > 0);
  };
  std::vector<int> candidates = Related(payment);
  const std::vector<int> throughForeign = Related(foreignSide);
  candidates.insert(candidates.end(), throughForeign.begin(), throughForeign.end());
  const auto euro = std::find_if(candidates.begin(), candidates.end(), euroSide);
  if (euro == candidates.end()) return;

  ConvertedAmounts amounts;
  amounts.currency = std::string(paid.currency);
  amounts.foreignGross = paid.Gross();
  amounts.foreignFee = paidNet - amounts.foreignGross;
  const std::int64_t euroNet = Facts(*euro).Net();
  const std::optional<std::int64_t> euroFee = ScaledHalfAway(amounts.foreignFee, euroNet, paidNet);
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
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    const bool release = IsOneOf(facts.type, types_.releases);
    if (!Free(row) || (!release && !IsOneOf(facts.type, types_.reversals))) continue;
    const std::int64_t net = facts.Net();
    if (net == 0) continue;
    for (int other : Related(row)) {
      const RowFacts cancelled = Facts(other);
      if (!Free(other) || cancelled.currency != facts.currency || cancelled.Net() != -net) {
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
  for (int row = 0; row < RowCount(); ++row) {
    if (!Free(row)) continue;
    const RowFacts facts = Facts(row);
    const bool linkOutside = !facts.link.empty() && !byCode_.Contains(facts.link);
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
  std::string text = scaled < 0 ? "-" : "";  // appended: GCC 12's -Wrestrict
  text += std::to_string(magnitude / 10000);
  text += ',';
  text += decimals;
  return text;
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
