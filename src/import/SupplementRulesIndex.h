#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The rule texts of a rule list, made into one automaton (Aho-Corasick) over their bytes, so that
// one pass over a booking text finds the first rule, in list order, whose text occurs in it. A
// scan of the list costs rules times text per row; the pass costs the text's length, and the
// automaton is made once, in time linear in the texts' total length.
class RuleTextIndex {
 public:
  // The kinds the operations ask for; every other kind is one of Other's.
  enum KindGroup : unsigned { kPurchase = 0, kSale = 1, kOther = 2 };
  static constexpr int kNoRule = INT_MAX;

  struct Rule {
    std::string_view lowerText;  // A-Z lowered; "" applies to every text
    KindGroup group = kOther;
    int otherKind = -1;  // for kOther: which of the other kinds, from 0
    int position = 0;    // in the rule list
  };

  RuleTextIndex() = default;
  // rules: those that can apply; their texts are read here only.
  explicit RuleTextIndex(const std::vector<Rule>& rules);

  using GroupPositions = std::array<int, 3>;
  static constexpr unsigned kAllGroups = (1u << kPurchase) | (1u << kSale) | (1u << kOther);

  // Per group asked for (bits 1 << group), the smallest position of a rule of the group whose
  // text occurs in bookingText, A-Z case aside; kNoRule for a group without one or not asked for.
  GroupPositions FirstOfEachGroup(unsigned groups, std::string_view bookingText) const;
  // The smallest position of a rule of one of the other kinds whose text occurs in bookingText.
  int FirstOfOtherKind(int otherKind, std::string_view bookingText) const;

 private:
  using Node = std::uint32_t;  // node 0 is the root; a node is the text leading to it
  static constexpr Node kNoNode = UINT32_MAX;

  std::vector<GroupPositions> BuildTrie(const std::vector<Rule>& rules);
  void GroupEdges(const std::vector<std::pair<Node, unsigned char>>& parentAndByte,
                  std::size_t nodeCount);
  void GroupOtherKinds(std::vector<std::tuple<Node, int, int>>& others, std::size_t nodeCount);
  void LinkFailures(const std::vector<GroupPositions>& ownFirsts);
  Node Child(Node node, unsigned char lower) const;
  Node Step(Node node, char byte) const;
  int FirstOtherAt(Node node, int otherKind, int best) const;

  // node's edges at [edgeStart_[node], edgeStart_[node + 1]), their bytes ascending.
  std::vector<std::uint32_t> edgeStart_;
  std::vector<unsigned char> edgeByte_;
  std::vector<Node> edgeTarget_;
  std::array<Node, 256> rootNext_{};
  // Whether a byte, A-Z lowered, is on any edge: after one that is not, the walk is at the root.
  std::array<bool, 256> onAnEdge_{};
  std::vector<Node> failure_;  // the node of the longest proper suffix that is in the trie
  // Per group, the first rule among those whose text is a suffix of the node's text.
  std::vector<GroupPositions> firstOnSuffixes_;
  // Per group, the first rule of all: once a walk has found it, the rest of the text cannot
  // give an earlier one.
  GroupPositions firstOfGroup_{kNoRule, kNoRule, kNoRule};
  // The nearest node on the failure chain, the node itself included, that ends a text of an
  // other kind; kNoNode when none.
  std::vector<Node> otherEnd_;
  // For a node that ends texts of other kinds: pairs (other kind, first position), ascending,
  // at [otherStart_[node], otherStart_[node + 1]).
  std::vector<std::uint32_t> otherStart_;
  std::vector<std::pair<int, int>> otherFirst_;
};
