/*
 * Checks the text rules for batch records: which characters may not stand in a field, how German
 * amounts are rewritten or added, which tax key is passed on, and how a booking becomes lines of
 * twelve fields. The tests are tables of inputs and expected results with no shared state, so each
 * case stands alone. The two character scans differ in what they return: one gives the kind of the
 * first unsafe character, the other the byte offset of the first one the host refuses.
 */
#include "posting/RecordFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "import/RecordFields.h"

namespace {

TEST(RecordFormat, FindsQuotesControlCharactersAndWhatTheHostRefuses) {
  struct Case {
    std::string text;
    UnsafeChar expected;
  };
  // The NUL case passes its length, 3, because a string built from the bare literal would end at
  // the NUL and hold only "A". Cases with two bad characters fix that position decides the result,
  // not a ranking of the kinds.
  const Case cases[] = {
      {"", UnsafeChar::None},
      {"Bestellung 4711", UnsafeChar::None},
      {" ", UnsafeChar::None},
      {"Müller & Söhne; 50% 'Rabatt'", UnsafeChar::None},  // ; is the host's business
      {"Zoll \"Super\" Bestellung", UnsafeChar::Quote},
      {"\"", UnsafeChar::Quote},
      {"Zeile 1\nZeile 2", UnsafeChar::Control},
      {"Text\r", UnsafeChar::Control},
      {"A\tB", UnsafeChar::Control},
      {std::string("A\0B", 3), UnsafeChar::Control},
      {"\x1f", UnsafeChar::Control},
      {"Control \x01 before \" quote", UnsafeChar::Control},  // the first one found counts
      {"Quote \" before \n line feed", UnsafeChar::Quote},
      {"\xc2\xa0no-break space and \xe2\x82\xac", UnsafeChar::None},  // UTF-8 bytes >= 0x80
      // What the host would refuse in the batch, found here to name the row.
      {"Next line \xc2\x85 (C1, from byte 0x85 of a Windows text read as Latin-1)",
       UnsafeChar::Refused},
      {"DEL \x7f", UnsafeChar::Refused},
      {"Line separator \xe2\x80\xa8", UnsafeChar::Refused},
      {"Noncharacter \xef\xbf\xbf", UnsafeChar::Refused},
      {"Right-to-left override \xe2\x80\xae", UnsafeChar::Refused},
      {"Pop directional isolate \xe2\x81\xa9", UnsafeChar::Refused},
      {"Right-to-left mark \xe2\x80\x8f", UnsafeChar::None},  // a mark, not a control
      {"Left-to-right embedding \xe2\x80\xaa before \" quote", UnsafeChar::Refused},
      {"Stray byte \xe4 of Latin-1", UnsafeChar::Refused},
      {"Cut short \xe2\x82", UnsafeChar::Refused},
      {"\xc2\x81 before \" quote", UnsafeChar::Refused},
      {"Quote \" before \xc2\x81", UnsafeChar::Quote},
      {"\xc2\x81 before \n", UnsafeChar::Refused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindUnsafeRecordChar(c.text), c.expected) << c.text;
  }
}

// Plain text is passed over eight bytes at a time: a byte the host refuses is found at every
// place in and across those words, and the printable bytes at the edges (blank, tilde) pass.
TEST(RecordFormat, RefusedCharIsFoundWhereverItStands) {
  struct Case {
    std::string inserted;
    bool refused;
  };
  const Case cases[] = {
      {std::string(1, '\0'), true},
      {"\x1f", true},
      {"\x7f", true},
      {"\xc2\x85", true},
      {"\xe4", true},
      {" ", false},
      {"~", false},
      {"\xc3\xa4", false},
      {"!", false},
  };
  for (const Case& c : cases) {
    // With 20 filler bytes the start runs through every offset of the first two eight-byte words
    // and into the tail. A two-byte sequence put in at 7 fills bytes 7 and 8, so it straddles a
    // word boundary.
    for (std::size_t at = 0; at <= 18; ++at) {
      std::string text(20, 'x');
      text.insert(at, c.inserted);
      // The expected offset is that of the first byte of the refused character, also when the
      // character is two bytes long.
      const std::optional<std::size_t> expected =
          c.refused ? std::optional<std::size_t>(at) : std::nullopt;
      EXPECT_EQ(FindHostRefusedChar(text), expected)
          << "byte " << int(c.inserted[0]) << " at " << at;
    }
  }
}

// Every minus sign and every dot goes, not just the first: "--1,00" gives "1,00" and
// "-1.234.567,89" gives "1234567,89". The decimal comma stays, and empty text stays empty.
TEST(RecordFormat, PlainAmountDropsSignsAndThousandsDots) {
  const std::pair<const char*, const char*> cases[] = {
      {"-1.234,56", "1234,56"}, {"1.234,56", "1234,56"},         {"-50,00", "50,00"},
      {"50,00", "50,00"},       {"-1.234.567,89", "1234567,89"}, {"", ""},
      {"--1,00", "1,00"},
  };
  for (const auto& [gross, expected] : cases) EXPECT_EQ(PlainAmountText(gross), expected) << gross;
}

// The fee arrives with its minus sign, so it is added: 1.234,56 + (-35,00) = 1.199,56. The result
// keeps its thousands dots and its sign, so a fee above the gross gives a negative amount: 0,50 +
// (-2,00) = -1,50.
TEST(RecordFormat, SaleHeadAmountIsGrossPlusFeeInGermanForm) {
  struct Case {
    const char *gross, *fee, *expected;
  };
  const Case cases[] = {
      {"1.234,56", "-35,00", "1.199,56"},
      {"10,00", "-0,59", "9,41"},
      {"1.000,00", "-0,01", "999,99"},
      {"0,50", "-2,00", "-1,50"},
      {"2.500,00", "", "2.500,00"},  // an empty cell counts as 0
      {"1.000.000,00", "-1,00", "999.999,00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaleHeadAmountText(c.gross, c.fee), c.expected) << c.gross << " " << c.fee;
  }
}

TEST(RecordFormat, TaxKeyIsOutputSixUnlessOutputFourSaysIgnore) {
  AccountInfo info;
  EXPECT_EQ(ContributedTaxKey(info), 0);
  info.taxKey = 3;
  EXPECT_EQ(ContributedTaxKey(info), 3);
  // The tax key is still 3 here. Both 1 and -1 suppress it, so the flag is tested for being
  // nonzero, not for being 1.
  info.ignoreTaxKey = 1;
  EXPECT_EQ(ContributedTaxKey(info), 0);
  info.ignoreTaxKey = -1;
  EXPECT_EQ(ContributedTaxKey(info), 0);
}

TEST(RecordFormat, LinesCarryTwelveFieldsAndALineFeed) {
  std::string records;
  AppendHeadLine(records, {"05.03.2012", "14.03.2012", " ", -7, "T", "1,00", "1210", "0", -2});
  // A split line leaves dates, number and the seventh field empty, but its empty texts are still
  // written as a pair of quotes. Both calls append to the same string, so the second must not
  // overwrite the head line.
  AppendSplitLine(records, "", "-0,35", "4970", 0);
  EXPECT_EQ(records,
            "05.03.2012;14.03.2012;\" \";-7;\"T\";1,00;1210;0;-2;\"\";\"\";\"EUR\"\n"
            ";;\"\";;\"\";-0,35;;4970;0;\"\";\"\";\"EUR\"\n");
}

}  // namespace
