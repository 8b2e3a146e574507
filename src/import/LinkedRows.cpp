#include "import/LinkedRows.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "import/Reconciliation.h"
#include "import/RowGroups.h"
#include "import/StatementLookup.h"

namespace {

constexpr std::string_view kEuro = "EUR";

// What the search needs of a row, read from the statement when asked: the finder keeps nothing
// per row but the groups it searches.
struct RowFacts {
  std::string_view code, link, type, currency, gross, fee, net;
  bool withoutNet = false;  // fee and net both empty: a cart item's line
  NumberForm numbers = NumberForm::German;

  std::int64_t Gross() const { return AmountCents(gross, numbers); }
  std::int64_t Net() const {
    return net.empty() ? Gross() + AmountCents(fee, numbers) : AmountCents(net, numbers);
  }
};

// Rows tied to others by their code or their link: the rows a row is tied to are those whose
// code its link names, those whose link names its code, and those that repeat its code, searched
// in that order, as each group keeps its rows in file order.
class TiedRows {
 public:
  void Add(const RowFacts& facts, std::string_view currency, std::int64_t amount, int row) {
    AddByCode(facts, currency, amount, row);
    AddByLink(facts, currency, amount, row);
  }
  void AddByCode(const RowFacts& facts, std::string_view currency, std::int64_t amount, int row) {
    byCode_.Add({facts.code, currency, amount}, row);
  }
  void AddByLink(const RowFacts& facts, std::string_view currency, std::int64_t amount, int row) {
    byLink_.Add({facts.link, currency, amount}, row);
  }
  // The first free row of the currency and amount tied to the row of facts; -1 for none.
  template <typename Free>
  int FirstFree(const RowFacts& facts, std::string_view currency, std::int64_t amount, Free free) {
    for (auto [groups, key] : {std::pair{&byCode_, facts.link}, std::pair{&byLink_, facts.code},
                               std::pair{&byCode_, facts.code}}) {
      const int row = groups->FirstFree({key, currency, amount}, free);
      if (row >= 0) return row;
    }
    return -1;
  }

 private:
  RowGroups byCode_, byLink_;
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

// Finds the events of a statement's rows into a LinkedRows. Each search groups the rows it may
// find once, so that rows sharing one code (PayPal repeats a code across an event's rows) cost
// linear time however many there are.
class LinkedRowsFinder {
 public:
  LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                   const LinkTypes& types, LinkedRows& found);

 private:
  int RowCount() const { return static_cast<int>(links_.size()); }
  bool Free(int row) const { return links_[static_cast<std::size_t>(row)].role == LinkRole::None; }
  RowFacts Facts(int row) const;
  RowLink& Link(int row) { return links_[static_cast<std::size_t>(row)]; }
  bool OfTypes(const RowFacts& facts,
               std::initializer_list<const std::vector<std::string>*> lists) const;

  void FindCartItems();
  void FindConversions();
  void FindConversionOf(int payment, TiedRows& conversions, TiedRows& euroConversions);
  void FindCancellingPairs();
  void FindEventsReachingPast();

  const StatementTable& statement_;
  const LinkColumns& columns_;
  const LinkTypes& types_;
  std::vector<RowLink>& links_;
  std::vector<std::pair<int, ConvertedAmounts>>& converted_;
};

LinkedRowsFinder::LinkedRowsFinder(const StatementTable& statement, const LinkColumns& columns,
                                   const LinkTypes& types, LinkedRows& found)
    : statement_(statement),
      columns_(columns),
      types_(types),
      links_(found.rows_),
      converted_(found.converted_) {
  links_.assign(statement.empty() ? 0 : statement.size() - 1, RowLink{});
  FindCartItems();
  FindConversions();
  FindCancellingPairs();
  FindEventsReachingPast();
}

bool LinkedRowsFinder::OfTypes(const RowFacts& facts,
                               std::initializer_list<const std::vector<std::string>*> lists) const {
  for (const std::vector<std::string>* list : lists) {
    if (IsOneOf(facts.type, *list)) return true;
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
  facts.numbers = columns_.numbers;
  return facts;
}

// An item repeats its parent's code without fee and net; the parent alone carries the money: the
// first row of the code that has them.
void LinkedRowsFinder::FindCartItems() {
  std::unordered_map<std::string_view, int> parents;  // by an item's code; -1 until found
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts item = Facts(row);
    if (item.withoutNet && !item.code.empty()) parents.try_emplace(item.code, -1);
  }
  if (parents.empty()) return;
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    if (facts.withoutNet) continue;
    const auto parent = parents.find(facts.code);
    if (parent != parents.end() && parent->second < 0) parent->second = row;
  }
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts item = Facts(row);
    if (!item.withoutNet || item.code.empty()) continue;
    const int parent = parents.at(item.code);
    if (parent >= 0) Link(row) = RowLink{LinkRole::CartItem, parent};
  }
}

// The conversion rows grouped once: by currency and net for the foreign side, by the net's sign
// for the euro side.
void LinkedRowsFinder::FindConversions() {
  TiedRows conversions, euroConversions;
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    if (!IsOneOf(facts.type, types_.conversions)) continue;
    const std::int64_t net = facts.Net();
    conversions.Add(facts, facts.currency, net, row);
    if (facts.currency == kEuro && net != 0) euroConversions.Add(facts, {}, net > 0 ? 1 : -1, row);
  }
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    const bool foreign = !facts.currency.empty() && facts.currency != kEuro;
    if (foreign && Free(row) && !IsOneOf(facts.type, types_.conversions) && facts.Net() != 0) {
      FindConversionOf(row, conversions, euroConversions);
    }
  }
}

// The foreign side takes the payment's net out of (or puts it into) the foreign currency; the
// euro side moves the euros, in the payment's direction. Either may be tied to the payment
// directly or through the other side.
void LinkedRowsFinder::FindConversionOf(int payment, TiedRows& conversions,
                                        TiedRows& euroConversions) {
  const RowFacts paid = Facts(payment);
  const std::int64_t paidNet = paid.Net();
  const auto free = [this](int row) { return Free(row); };
  const int foreignSide = conversions.FirstFree(paid, paid.currency, -paidNet, free);
  if (foreignSide < 0) return;
  const std::int64_t direction = paidNet > 0 ? 1 : -1;
  int euro = euroConversions.FirstFree(paid, {}, direction, free);
  if (euro < 0) euro = euroConversions.FirstFree(Facts(foreignSide), {}, direction, free);
  if (euro < 0) return;

  ConvertedAmounts amounts;
  amounts.currency = std::string(paid.currency);
  amounts.foreignGross = paid.Gross();
  amounts.foreignFee = paidNet - amounts.foreignGross;
  const std::int64_t euroNet = Facts(euro).Net();
  const std::optional<std::int64_t> euroFee = ScaledHalfAway(amounts.foreignFee, euroNet, paidNet);
  if (!euroFee) return;
  amounts.euroFee = *euroFee;
  amounts.euroGross = euroNet - *euroFee;
  amounts.foreignSide = foreignSide;
  amounts.euroSide = euro;
  Link(foreignSide) = RowLink{LinkRole::Conversion, payment};
  Link(euro) = RowLink{LinkRole::Conversion, payment};
  Link(payment) = RowLink{LinkRole::ConvertedPayment, euro};
  converted_.emplace_back(payment, std::move(amounts));
}

// A release or reversal and the row it cancels: tied together, the same currency, opposite nets.
// Only the rows tied to a release or reversal are grouped.
void LinkedRowsFinder::FindCancellingPairs() {
  std::unordered_set<std::string_view> codesAsked, linksAsked;
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    if (!OfTypes(facts, {&types_.releases, &types_.reversals})) continue;
    codesAsked.insert({facts.link, facts.code});
    linksAsked.insert(facts.code);
  }
  if (codesAsked.empty()) return;
  TiedRows tied;
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    const bool byCode = codesAsked.contains(facts.code), byLink = linksAsked.contains(facts.link);
    if (!byCode && !byLink) continue;
    const std::int64_t net = facts.Net();
    if (byCode) tied.AddByCode(facts, facts.currency, net, row);
    if (byLink) tied.AddByLink(facts, facts.currency, net, row);
  }
  for (int row = 0; row < RowCount(); ++row) {
    const RowFacts facts = Facts(row);
    const bool release = IsOneOf(facts.type, types_.releases);
    if (!Free(row) || (!release && !IsOneOf(facts.type, types_.reversals))) continue;
    const std::int64_t net = facts.Net();
    if (net == 0) continue;
    const int other =
        tied.FirstFree(facts, facts.currency, -net, [this](int r) { return Free(r); });
    if (other < 0) continue;
    const LinkRole role = release ? LinkRole::HoldReleased : LinkRole::Reversed;
    Link(row) = RowLink{role, other};
    Link(other) = RowLink{role, row};
  }
}

// A conversion that found no payment, or a release or reversal that found nothing to cancel,
// whose link names a row the statement does not hold: the rest of its event lies before or after
// the statement.
void LinkedRowsFinder::FindEventsReachingPast() {
  std::vector<int> unmatched;
  std::unordered_set<std::string_view> outside;  // the links no row's code answers
  for (int row = 0; row < RowCount(); ++row) {
    if (!Free(row)) continue;
    const RowFacts facts = Facts(row);
    if (facts.link.empty() ||
        !OfTypes(facts, {&types_.conversions, &types_.releases, &types_.reversals})) {
      continue;
    }
    unmatched.push_back(row);
    outside.insert(facts.link);
  }
  if (unmatched.empty()) return;
  for (int row = 0; row < RowCount(); ++row) outside.erase(Facts(row).code);
  for (int row : unmatched) {
    if (outside.contains(Facts(row).link)) Link(row) = RowLink{LinkRole::ReachesPast, -1};
  }
}

LinkedRows::LinkedRows(const StatementTable& statement, const LinkColumns& columns,
                       const LinkTypes& types) {
  if (!columns.link) return;
  linkColumn_ = columns.link;
  codeColumn_ = columns.code;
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
