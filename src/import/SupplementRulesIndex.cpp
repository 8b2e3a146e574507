#include "import/SupplementRulesIndex.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace {

// LowerAZ of every byte, as a table: the walk lowers each byte of every booking text.
constexpr std::array<unsigned char, 256> kLowerAZ = [] {
  std::array<unsigned char, 256> lower{};
  for (std::size_t byte = 0; byte < lower.size(); ++byte) {
    lower[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
  }
  return lower;
}();

constexpr RuleTextIndex::GroupPositions kNoRules = {RuleTextIndex::kNoRule, RuleTextIndex::kNoRule,
                                                    RuleTextIndex::kNoRule};

std::size_t CommonPrefixLength(std::string_view a, std::string_view b) {
  std::size_t length = 0;
  while (length < a.size() && length < b.size() && a[length] == b[length]) ++length;
  return length;
}

}  // namespace

RuleTextIndex::RuleTextIndex(const std::vector<Rule>& rules) {
  LinkFailures(BuildTrie(rules));
}

// Inserts the texts in byte order: each shares with the one before the nodes of their common
// prefix, so a node's edges are made in ascending bytes.
std::vector<RuleTextIndex::GroupPositions> RuleTextIndex::BuildTrie(
    const std::vector<Rule>& rules) {
  std::vector<const Rule*> order;
  order.reserve(rules.size());
  for (const Rule& rule : rules) order.push_back(&rule);
  std::stable_sort(order.begin(), order.end(),
                   [](const Rule* a, const Rule* b) { return a->lowerText < b->lowerText; });
  std::vector<std::pair<Node, unsigned char>> parentAndByte(1);  // of node n at n; none for root
  std::vector<GroupPositions> ownFirsts(1, kNoRules);
  std::vector<std::tuple<Node, int, int>> others;  // node, other kind, position
  std::vector<Node> path(1, 0);                    // the nodes of the text before, from the root
  std::string_view textBefore;
  for (const Rule* rule : order) {
    path.resize(CommonPrefixLength(rule->lowerText, textBefore) + 1);
    for (std::size_t depth = path.size() - 1; depth < rule->lowerText.size(); ++depth) {
      parentAndByte.emplace_back(path.back(), static_cast<unsigned char>(rule->lowerText[depth]));
      ownFirsts.push_back(kNoRules);
      path.push_back(static_cast<Node>(ownFirsts.size() - 1));
    }
    int& first = ownFirsts[path.back()][rule->group];
    first = std::min(first, rule->position);
    firstOfGroup_[rule->group] = std::min(firstOfGroup_[rule->group], rule->position);
    if (rule->group == kOther) others.emplace_back(path.back(), rule->otherKind, rule->position);
    textBefore = rule->lowerText;
  }
  GroupEdges(parentAndByte, ownFirsts.size());
  GroupOtherKinds(others, ownFirsts.size());
  return ownFirsts;
}

// The edges by parent. Nodes were made in the order of the bytes on their edges among siblings,
// so going through the nodes in order keeps each parent's bytes ascending.
void RuleTextIndex::GroupEdges(const std::vector<std::pair<Node, unsigned char>>& parentAndByte,
                               std::size_t nodeCount) {
  edgeStart_.assign(nodeCount + 1, 0);
  for (std::size_t node = 1; node < nodeCount; ++node) ++edgeStart_[parentAndByte[node].first + 1];
  std::partial_sum(edgeStart_.begin(), edgeStart_.end(), edgeStart_.begin());
  edgeByte_.resize(nodeCount - 1);
  edgeTarget_.resize(nodeCount - 1);
  std::vector<std::uint32_t> filled(edgeStart_.begin(), edgeStart_.end() - 1);
  for (std::size_t node = 1; node < nodeCount; ++node) {
    std::uint32_t slot = filled[parentAndByte[node].first]++;
    edgeByte_[slot] = parentAndByte[node].second;
    edgeTarget_[slot] = static_cast<Node>(node);
  }
}

// One pair (kind, first position) per node and kind.
void RuleTextIndex::GroupOtherKinds(std::vector<std::tuple<Node, int, int>>& others,
                                    std::size_t nodeCount) {
  std::sort(others.begin(), others.end());
  otherStart_.assign(nodeCount + 1, 0);
  for (std::size_t i = 0; i < others.size(); ++i) {
    auto [node, kind, position] = others[i];
    bool sameAsBefore =
        i > 0 && std::get<0>(others[i - 1]) == node && std::get<1>(others[i - 1]) == kind;
    if (sameAsBefore) continue;  // a later position of the same kind and text
    otherFirst_.emplace_back(kind, position);
    ++otherStart_[node + 1];
  }
  std::partial_sum(otherStart_.begin(), otherStart_.end(), otherStart_.begin());
}

// Breadth first, so that a node's failure node, being shallower, is complete before it.
void RuleTextIndex::LinkFailures(const std::vector<GroupPositions>& ownFirsts) {
  std::size_t nodeCount = ownFirsts.size();
  failure_.assign(nodeCount, 0);
  firstOnSuffixes_.assign(nodeCount, kNoRules);
  otherEnd_.assign(nodeCount, kNoNode);
  rootNext_.fill(0);
  for (std::uint32_t edge = edgeStart_[0]; edge < edgeStart_[1]; ++edge) {
    rootNext_[edgeByte_[edge]] = edgeTarget_[edge];
  }
  onAnEdge_.fill(false);
  for (unsigned char byte : edgeByte_) onAnEdge_[byte] = true;
  firstOnSuffixes_[0] = ownFirsts[0];
  if (otherStart_[1] > otherStart_[0]) otherEnd_[0] = 0;
  std::vector<Node> queue(1, 0);
  queue.reserve(nodeCount);
  for (std::size_t next = 0; next < queue.size(); ++next) {
    Node parent = queue[next];
    for (std::uint32_t edge = edgeStart_[parent]; edge < edgeStart_[parent + 1]; ++edge) {
      Node node = edgeTarget_[edge];
      Node failure = parent == 0 ? 0 : Step(failure_[parent], static_cast<char>(edgeByte_[edge]));
      failure_[node] = failure;
      for (std::size_t group = 0; group < kNoRules.size(); ++group) {
        firstOnSuffixes_[node][group] =
            std::min(ownFirsts[node][group], firstOnSuffixes_[failure][group]);
      }
      bool endsOtherKinds = otherStart_[node + 1] > otherStart_[node];
      otherEnd_[node] = endsOtherKinds ? node : otherEnd_[failure];
      queue.push_back(node);
    }
  }
}

RuleTextIndex::Node RuleTextIndex::Child(Node node, unsigned char lower) const {
  const std::uint32_t begin = edgeStart_[node], end = edgeStart_[node + 1];
  // Below the first levels most nodes have one edge or a few: a scan costs less than a search.
  constexpr std::uint32_t kScannedEdges = 8;
  if (end - begin <= kScannedEdges) {
    for (std::uint32_t edge = begin; edge < end; ++edge) {
      if (edgeByte_[edge] == lower) return edgeTarget_[edge];
    }
    return kNoNode;
  }
  auto first = edgeByte_.begin() + begin, last = edgeByte_.begin() + end;
  auto found = std::lower_bound(first, last, lower);
  if (found == last || *found != lower) return kNoNode;
  return edgeTarget_[static_cast<std::size_t>(found - edgeByte_.begin())];
}

// The node of the longest suffix of (node's text + byte) that is in the trie.
RuleTextIndex::Node RuleTextIndex::Step(Node node, char byte) const {
  const unsigned char lower = kLowerAZ[static_cast<unsigned char>(byte)];
  if (!onAnEdge_[lower]) return 0;  // no text goes on with it: no suffix but the empty one
  while (node != 0) {
    Node child = Child(node, lower);
    if (child != kNoNode) return child;
    node = failure_[node];
  }
  return rootNext_[lower];
}

RuleTextIndex::GroupPositions RuleTextIndex::FirstOfEachGroup(unsigned groups,
                                                              std::string_view bookingText) const {
  GroupPositions best = kNoRules;
  if (failure_.empty()) return best;
  // The walk ends once every group asked for has its first rule; the others count as ended.
  GroupPositions enough = firstOfGroup_;
  for (std::size_t group = 0; group < enough.size(); ++group) {
    if (!(groups & (1u << group))) enough[group] = kNoRule;
  }
  auto takeSuffixes = [&](Node node) {
    const GroupPositions& firsts = firstOnSuffixes_[node];
    bool ended = true;
    for (std::size_t group = 0; group < firsts.size(); ++group) {
      best[group] = std::min(best[group], firsts[group]);
      ended &= best[group] <= enough[group];
    }
    return ended;
  };
  Node node = 0;
  bool ended = takeSuffixes(node);  // the empty texts
  for (std::size_t at = 0; !ended && at < bookingText.size(); ++at) {
    node = Step(node, bookingText[at]);
    ended = takeSuffixes(node);
  }
  for (std::size_t group = 0; group < best.size(); ++group) {
    if (!(groups & (1u << group))) best[group] = kNoRule;
  }
  return best;
}

int RuleTextIndex::FirstOfOtherKind(int otherKind, std::string_view bookingText) const {
  if (failure_.empty()) return kNoRule;
  Node node = 0;
  int best = FirstOtherAt(node, otherKind, kNoRule);
  for (char byte : bookingText) {
    node = Step(node, byte);
    best = FirstOtherAt(node, otherKind, best);
  }
  return best;
}

// Walks the nodes on node's failure chain that end texts of other kinds, while one of them could
// still hold a rule before best.
int RuleTextIndex::FirstOtherAt(Node node, int otherKind, int best) const {
  Node end = otherEnd_[node];
  while (end != kNoNode && firstOnSuffixes_[end][kOther] < best) {
    auto begin = otherFirst_.begin() + otherStart_[end];
    auto stop = otherFirst_.begin() + otherStart_[end + 1];
    auto found = std::lower_bound(begin, stop, std::pair<int, int>(otherKind, INT_MIN));
    if (found != stop && found->first == otherKind) best = std::min(best, found->second);
    end = end == 0 ? kNoNode : otherEnd_[failure_[end]];
  }
  return best;
}
