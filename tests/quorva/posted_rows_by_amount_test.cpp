// Rows that undo each other share one transaction code in real exports (a payout and its
// reversal, a hold and its release): the books tell posted rows apart by code and gross amount,
// and codes stored without an amount (the code-only PostBatch, books from before) still answer
// every row of their code.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Books.h"
#include "FailureReply.h"
#include "HostErrors.h"
#include "HostService.h"
#include "contract/PackedRows.h"
#include "support/TempFolder.h"

namespace {

std::string PayoutLine(std::int64_t number) {
  return R"(05.03.2012;14.03.2012;"RE";)" + std::to_string(number) +
         R"(;"Auszahlung";199,90;1360;1210;0;"";"";"EUR")";
}

// Posts count rows from number on, with codes that no case asks about.
void PostUnaskedCodes(HostService& service, std::int32_t number, int count) {
  std::string records;
  std::vector<std::string> codes;
  for (int row = 0; row < count; ++row) {
    if (row > 0) records += '\n';
    records += PayoutLine(number + row);
    codes.push_back("UNASKED-" + std::to_string(row));
  }
  const std::vector<std::int64_t> gross(codes.size(), -19990);
  ASSERT_EQ(service.PostBatchWithGross(":1.1", records, "RE", number, count, codes, gross), 0);
}

std::string NewDemoBooks(const TempFolder& folder) {
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  return path;
}

// Demo books of 2012 in a folder of their own, with the service the bus calls.
struct DemoBooks {
  TempFolder folder;
  Books books{NewDemoBooks(folder)};
  HostService service{books};
};

struct Stored {
  std::string code;
  std::optional<std::int64_t> grossCents;  // none: posted by code alone
};
struct Asked {
  std::string code;
  std::int64_t grossCents;
  std::optional<std::int32_t> number;  // the posting that answers it, or none
};

}  // namespace

TEST(PostedRowsByAmount, RowsSharingACodeAreToldApartByTheirAmount) {
  struct Case {
    const char* name;
    std::vector<Stored> stored;  // posted one after the other from number 170
    std::vector<Asked> asked;
  };
  const Case cases[] = {
      {"a payout's reversal in a later statement is not the payout",
       {{"P-1", -19990}},
       {{"P-1", 19990, std::nullopt}, {"P-1", -19990, 170}}},
      {"the same row loaded again is found, each time it is asked",
       {{"T-1", -1250}},
       {{"T-1", -1250, 170}, {"T-2", -1250, std::nullopt}, {"T-1", -1250, 170}}},
      {"a hold and its release, both posted, each answer their own posting",
       {{"H-1", -5000}, {"H-1", 5000}},
       {{"H-1", 5000, 171}, {"H-1", -5000, 170}}},
      {"a code posted without an amount answers every row of its code",
       {{"P-2", std::nullopt}},
       {{"P-2", -19990, 170}, {"P-2", 19990, 170}, {"P-3", 0, std::nullopt}}},
      {"a row posted again answers its latest posting, beside an older code-only one",
       {{"T-3", std::nullopt}, {"T-3", 700}, {"T-3", 700}},
       {{"T-3", 700, 172}, {"T-3", -700, 170}}},
      {"an empty code is never found", {{"", 100}}, {{"", 100, std::nullopt}}},
  };
  // Books that hold fewer codes than are asked are read in one pass, larger ones looked up by
  // index: each case is asked of both, the larger ones padded with codes nobody asks about.
  for (const bool padded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (padded ? ", in books of more codes than asked" : ""));
      DemoBooks demo;
      HostService& service = demo.service;
      std::int32_t number = 170;
      for (const Stored& row : c.stored) {
        const std::int16_t result =
            row.grossCents
                ? service.PostBatchWithGross(":1.1", PayoutLine(number), "RE", number, 1,
                                             {row.code}, {*row.grossCents})
                : service.PostBatch(":1.1", PayoutLine(number), "RE", number, 1, {row.code});
        ASSERT_EQ(result, 0) << service.GetErrorText(":1.1", result);
        ++number;
      }
      if (padded) PostUnaskedCodes(service, number, static_cast<int>(c.asked.size()) + 1);
      std::vector<std::string> codes;
      std::vector<std::int64_t> gross;
      Books::PostedRows expected;
      for (const Asked& row : c.asked) {
        if (row.number)
          expected.push_back({codes.size(), Books::PostedCode{row.code, "RE", *row.number}});
        codes.push_back(row.code);
        gross.push_back(row.grossCents);
      }
      EXPECT_EQ(service.FindPostedRows(codes, gross), expected);
      // Packed into one byte array, the same rows get the same answer.
      std::string packed;
      for (const Asked& row : c.asked)
        ASSERT_TRUE(contract::AppendPackedRow(packed, row.code, row.grossCents));
      EXPECT_EQ(service.FindPostedRowsPacked(packed), expected);
    }
  }
}

// A byte array that is not whole rows of code, zero byte, amount in cents, zero byte is no
// question; an empty one asks about no row.
TEST(PostedRowsByAmount, PackedRowsMustBeWholeRows) {
  DemoBooks demo;
  HostService& service = demo.service;
  ASSERT_EQ(service.PostBatchWithGross(":1.1", PayoutLine(170), "RE", 170, 1, {"P-1"}, {-19990}),
            0);
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string packed;
  };
  const Case malformed[] = {
      {"no zero byte after the code", "P-1"s},
      {"no zero byte after the amount", "P-1\0-19990"s},
      {"no amount", "P-1\0\0"s},
      {"an amount with a decimal comma", "P-1\0-199,90\0"s},
      {"an amount with a plus sign", "P-1\0+19990\0"s},
      {"an amount past 64 bits", "P-1\0-99999999999999999999\0"s},
      {"a whole row, then one cut short", "P-1\0-19990\0P-2\0"s},
  };
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(service.FindPostedRowsPacked(c.packed), std::invalid_argument);
  }
  EXPECT_TRUE(service.FindPostedRowsPacked("").empty());
  EXPECT_EQ(service.FindPostedRowsPacked("P-1\0-19990\0\0-19990\0"s),
            (Books::PostedRows{{0, Books::PostedCode{"P-1", "RE", 170}}}));
  // A code holding a zero byte cannot be packed, and packing it leaves the array as it was.
  std::string packed = "P-1\0-19990\0"s;
  EXPECT_FALSE(contract::AppendPackedRow(packed, "P\0-1"s, 1));
  EXPECT_EQ(packed, "P-1\0-19990\0"s);
}

// The code-only lookup keeps its meaning for rows posted with their amounts: a code is known.
TEST(PostedRowsByAmount, TheLookupByCodeStillAnswersEveryPostedCode) {
  DemoBooks demo;
  HostService& service = demo.service;
  ASSERT_EQ(service.PostBatchWithGross(":1.1", PayoutLine(170), "RE", 170, 1, {"P-1"}, {-19990}),
            0);
  EXPECT_EQ(service.FindPostedTransactions({"P-1", "P-2"}),
            (std::vector<Books::PostedCode>{{"P-1", "RE", 170}}));
}

// As many amounts as codes, or nothing is stored; and lists of different lengths are no question.
TEST(PostedRowsByAmount, AmountsThatDoNotMatchTheCodesAreRefused) {
  DemoBooks demo;
  Books& books = demo.books;
  HostService& service = demo.service;
  for (const std::vector<std::int64_t>& gross :
       {std::vector<std::int64_t>{}, std::vector<std::int64_t>{1, 2}}) {
    EXPECT_EQ(service.PostBatchWithGross(":1.1", PayoutLine(170), "RE", 170, 1, {"P-1"}, gross),
              host_errors::kPostingCount);
  }
  EXPECT_TRUE(books.BatchTexts().empty());
  EXPECT_EQ(service.GetDocumentNumber("RE"), 170);
  EXPECT_THROW(service.FindPostedRows({"P-1"}, {}), std::invalid_argument);
}

// A call whose lists differ in length or whose array is not packed rows is the caller's error:
// its reply carries D-Bus's name for invalid arguments, not the host's internal error.
TEST(PostedRowsByAmount, CallerErrorsAreRepliedAsInvalidArguments) {
  DemoBooks demo;
  HostService& service = demo.service;
  using namespace std::string_literals;
  const std::function<void()> calls[] = {
      [&] {
        service.FindPostedRows({"P-1", "P-2"}, {1});
      },
      [&] { service.FindPostedRows({}, {1}); },
      [&] { service.FindPostedRowsPacked("P-1\0-199,90\0"s); },
      [&] { service.FindPostedRowsPacked("P-1"s); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "the call was answered";
    } catch (...) {
      const FailureReply reply = DescribeFailure(std::current_exception());
      EXPECT_EQ(reply.name, "org.freedesktop.DBus.Error.InvalidArgs");
      EXPECT_NE(reply.message.find("FindPostedRows"), std::string::npos) << reply.message;
    }
  }
}
