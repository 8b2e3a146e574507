/*
 * Cuts a line of text into fields at a separator, with quotation marks protecting a separator
 * inside a field, and compares the pieces with tables of expected fields. The first table runs
 * through both forms of SplitFields, the one that fills a caller's array and the one that returns
 * a new one. The second pulls fields one by one from a FieldReader, then asks whether it met a
 * stray mark and holds its fields against those of SplitFields, so the two ways of cutting cannot
 * drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Fields.h"

namespace {

struct SplitCase {
  const char* name;
  std::string text;
  char separator;
  // An empty list means no field at all; a list holding one empty string means one empty field.
  // The cases rely on that difference.
  std::vector<std::string> fields;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// SplitCase. Without it a failure would not show the case's name.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, CutsAtSeparatorWithTextProtection) {
  const SplitCase& c = GetParam();
  // Filled beforehand so that a SplitFields that appended would fail: for the empty text the
  // result has to be empty, not these two leftovers.
  CMyStringArray fields = {"left over", "from before"};
  SplitFields(c.text, fields, c.separator);
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
  CMyStringArray returned = SplitFields(c.text, c.separator);
  EXPECT_EQ(std::vector<std::string>(returned.begin(), returned.end()), c.fields);
}

// A separator ends a field and does not open another: "a,b," gives two fields and "," gives one
// empty field. A quoted empty field does count at the end, so a,"" gives two. In "abc"x,def the x
// after the closing mark is dropped, the comma then ends an empty field, and def is the third. An
// ä there is dropped whole, both its bytes.
INSTANTIATE_TEST_SUITE_P(
    Csv, SplitFieldsTest,
    ::testing::Values(
        SplitCase{"Empty", "", ',', {}}, SplitCase{"Plain", "a,b,c", ',', {"a", "b", "c"}},
        SplitCase{"BlanksKept", " a , b ", ',', {" a ", " b "}},
        SplitCase{"OnlySeparator", ",", ',', {""}},
        SplitCase{"TrailingSeparatorAddsNothing", "a,b,", ',', {"a", "b"}},
        SplitCase{"TwoSeparatorsGiveEmptyField", "a,,b", ',', {"a", "", "b"}},
        SplitCase{"LeadingSeparator", ",a", ',', {"", "a"}},
        SplitCase{"DoubleTrailing", "a,,", ',', {"a", ""}},
        SplitCase{"QuotedWithSeparators", "\"Müller, Hans\",12", ',', {"Müller, Hans", "12"}},
        SplitCase{"DoubledQuotes", "\"Er sagt \"\"Hallo\"\"\",x", ',', {"Er sagt \"Hallo\"", "x"}},
        SplitCase{"OnlyDoubledQuotes", "\"\"\"\"", ',', {"\""}},
        SplitCase{"EmptyQuoted", "\"\",a", ',', {"", "a"}},
        SplitCase{"EmptyQuotedAtEnd", "a,\"\"", ',', {"a", ""}},
        SplitCase{"QuotedAtEndTrailingSeparator", "\"a\",", ',', {"a"}},
        SplitCase{"UnclosedQuoteRunsToEnd", "x,\"abc,def", ',', {"x", "abc,def"}},
        SplitCase{"UnclosedAfterDoubled", "\"ab\"\"", ',', {"ab\""}},
        SplitCase{"LoneQuote", "\"", ',', {""}},
        // After the closing mark exactly one character goes, whatever it is.
        SplitCase{"CharacterAfterClosingMarkSkipped", "\"abc\"x,def", ',', {"abc", "", "def"}},
        SplitCase{"MultiByteCharacterAfterClosingMark", "\"abc\"ä,def", ',', {"abc", "", "def"}},
        SplitCase{"QuoteInsidePlainField", "ab\"c,d", ',', {"ab\"c", "d"}},
        SplitCase{"SeparatorInsideQuotesNotCounted", "\"1,2\",\"3,4\"", ',', {"1,2", "3,4"}}));

// The same rules with another separator: a comma is now ordinary text, so "Skonto in %|2,00" gives
// two fields, not three.
INSTANTIATE_TEST_SUITE_P(
    Lists, SplitFieldsTest,
    ::testing::Values(SplitCase{"DefaultBookingColumns",
                                "Art|Name|Transaktionscode",
                                '|',
                                {"Art", "Name", "Transaktionscode"}},
                      SplitCase{
                          "CommaIsOrdinary", "Skonto in %|2,00", '|', {"Skonto in %", "2,00"}},
                      SplitCase{"QuotedPipe", "\"a|b\"|c", '|', {"a|b", "c"}},
                      SplitCase{"EmptyItemCounts", "Art||Status", '|', {"Art", "", "Status"}},
                      SplitCase{"TrailingPipe", "kauf|3400|", '|', {"kauf", "3400"}},
                      SplitCase{"TwoItemsNoText", "kauf|3400", '|', {"kauf", "3400"}}));

// The reader notes a quotation mark that its cutting does not take as a protected field's mark.
struct StrayQuoteCase {
  const char* text;
  bool stray;
};

TEST(FieldsTest, ReaderSeesStrayQuotes) {
  for (const StrayQuoteCase& c : {
           StrayQuoteCase{"", false}, StrayQuoteCase{"a,b", false},
           StrayQuoteCase{"\"a\",\"b,c\",\"\"", false}, StrayQuoteCase{"\"x \"\"y\"\"\",z", false},
           StrayQuoteCase{"\"a\",", false},
           StrayQuoteCase{"\"a\"\r", false},        // white space ends the text after the mark
           StrayQuoteCase{"\"a\"\xC2\xA0", false},  // a no-break space too
           StrayQuoteCase{"a,b\"c", true},          // inside a plain field
           StrayQuoteCase{" \"a\"", true},          // after a blank
           StrayQuoteCase{"a,\"b", true},           // never closed
           StrayQuoteCase{"\"a\"\"", true},         // closed only by a doubled mark
           StrayQuoteCase{"\"a\"b,c", true},        // a letter after the closing mark
           StrayQuoteCase{"\"a\" ,c", true},        // a blank, but not at the end
           StrayQuoteCase{"\"a\"\xC3\xA4", true},   // a letter at the end
           StrayQuoteCase{"\"a\"\r\n", true},       // two characters after the mark
       }) {
    SCOPED_TRACE(c.text);
    FieldReader reader(c.text, ',');
    std::string_view field;
    // Each view is copied into a string before the next call, so the comparison below does not
    // depend on how long a view stays good.
    std::vector<std::string> fields;
    while (reader.Next(field)) fields.emplace_back(field);
    // Asked only once the loop has read to the end, because some marks prove stray only there: in
    // a,"b the second field is known to be unclosed when the text runs out.
    EXPECT_EQ(reader.SawStrayQuote(), c.stray);
    // Seeing it changes nothing in the cutting.
    CMyStringArray split = SplitFields(c.text, ',');
    EXPECT_EQ(fields, std::vector<std::string>(split.begin(), split.end()));
  }
}

TEST(FieldsTest, StringArraysAreGrowableTextArrays) {
  CMyStringArray row;
  row.push_back("Datum");
  row.emplace_back("Brutto");
  CSortedStringArray& base = row;
  // Stops the test on a wrong size, before base[1] could read past the end.
  ASSERT_EQ(base.size(), 2u);
  EXPECT_EQ(base[1], "Brutto");
}

}  // namespace
