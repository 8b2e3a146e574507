// The range box's order and the range it selects for a name, which the command line picks its
// range by as well.
#include "session/DocumentRanges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DocumentRangesTest, TheBoxSortsByFoldedLettersThenByBytes) {
  std::vector<std::string> box;
  for (const char* name : {"re", "AB", " ", "RE", "Öl", "ab", "Re", "B"}) {
    box.insert(box.begin() + RangeInsertPosition(box, name), name);
  }
  // Only A to Z fold: "Öl" sorts by its bytes, after every letter.
  EXPECT_EQ(box, (std::vector<std::string>{" ", "AB", "ab", "B", "RE", "Re", "re", "Öl"}));
  EXPECT_EQ(FindRangeIgnoreCase(box, "rE"), 4);
  EXPECT_EQ(FindRangeIgnoreCase(box, "öl"), -1);
  EXPECT_EQ(RangeAt(box, 4), "RE");
  EXPECT_EQ(RangeAt(box, -1), "");
  EXPECT_EQ(RangeAt(box, 8), "");
}

TEST(DocumentRangesTest, APickIsTheFirstMatchOfTheSortedBox) {
  struct Case {
    std::vector<std::string> ranges;  // in the books' order
    const char* name;
    std::optional<std::string> picked;
  };
  const Case cases[] = {
      {{"re", "RE"}, "re", "RE"},  // the books' order does not count, the box's does
      {{"GU", "RE"}, "gu", "GU"},   {{"GU", "RE"}, "RE ", std::nullopt},  // compared as given
      {{"Öl"}, "öl", std::nullopt}, {{}, "RE", std::nullopt},
      {{"RE", "RE"}, "RE", "RE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PickRange(c.ranges, c.name), c.picked);
  }
}

}  // namespace
