// The books of a dry run: which rows the books have booked is asked of them once per row for the
// whole run, and every answer still goes to the row it belongs to.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ExampleCliFiles.h"
#include "cli/CliRun.h"
#include "cli/DryRunHost.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "host/ForwardingHost.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/PostingExample.h"
#include "support/TempFolder.h"

namespace {

using Answers = std::vector<std::optional<PostedTransaction>>;

TEST(DryRunHostTest, RowsAreAskedOfTheBooksOnceAndAnsweredInTheOrderAsked) {
  FakeHost books;
  books.postedRows[{"T2", -101250}] = {"T2", "RE", 171};
  books.postedRows[{"T3", 4000}] = {"T3", "RE", 172};
  RecordingHost dryRun(std::make_unique<ForwardingHost>(books));

  struct Ask {
    const char* name;
    std::vector<PostedRowKey> rows;
    std::vector<PostedRowKey> askedOfTheBooks;  // empty: the books are not asked
    Answers answers;
  };
  const PostedTransaction t2{"T2", "RE", 171}, t3{"T3", "RE", 172};
  const Ask asks[] = {
      {"the fill's rows, one of them twice",
       {{"T1", 10000}, {"T2", -101250}, {"T1", 10000}, {"T3", 4000}},
       {{"T1", 10000}, {"T2", -101250}, {"T1", 10000}, {"T3", 4000}},
       {std::nullopt, t2, std::nullopt, t3}},
      {"a part of them, in another order", {{"T3", 4000}, {"T1", 10000}}, {}, {t3, std::nullopt}},
      // The same code with another amount is another row: only it goes to the books.
      {"one row new among known ones",
       {{"T2", -101250}, {"T2", 101250}, {"T9", 500}},
       {{"T2", 101250}, {"T9", 500}},
       {t2, std::nullopt, std::nullopt}},
      {"nothing", {}, {}, {}},
  };
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.name);
    books.lookups.clear();
    EXPECT_EQ(dryRun.FindPostedRows(ask.rows), ask.answers);
    if (ask.askedOfTheBooks.empty()) {
      EXPECT_TRUE(books.lookups.empty());
    } else {
      ASSERT_EQ(books.lookups.size(), 1u);
      EXPECT_EQ(books.lookups[0], ask.askedOfTheBooks);
    }
  }
}

// Books that answer with one entry too few: the dry run refuses the answer as the D-Bus client
// would, instead of reading past it.
TEST(DryRunHostTest, AnAnswerOfTheWrongLengthIsAHostError) {
  class ShortBooks : public ForwardingHost {
   public:
    using ForwardingHost::ForwardingHost;
    Answers FindPostedRows(const std::vector<PostedRowKey>& rows) override {
      return Answers(rows.size() - 1);
    }
  };
  FakeHost books;
  RecordingHost dryRun(std::make_unique<ShortBooks>(books));
  EXPECT_THROW(dryRun.FindPostedRows({{"T1", 1}, {"T2", 2}}), HostError);
}

// A whole records run asks the books once which rows they have booked: the fill's question
// answers the posting run's too, and the records are the same.
TEST(DryRunHostTest, RecordsRunAsksTheBooksOnceWhichRowsAreBooked) {
  const ExampleCliFiles files;
  ASSERT_TRUE(files.Write());
  const std::filesystem::path& settings = files.settings;
  const std::string& statement = files.statement;

  FakeHost books;
  const std::vector<std::string> args{"records", statement,    "--range",    "RE",
                                      "--today", "14.03.2012", "--settings", settings.string()};
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = RunCli(
      views,
      [&](std::optional<int>) {
        auto locator = std::make_unique<FakeHostLocator>();
        locator->host = &books;
        return locator;
      },
      out, err);
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(out.str(), ExampleBatchText(170) + "\n");
  ASSERT_EQ(books.lookups.size(), 1u);
  EXPECT_EQ(books.lookups[0].size(), 3u);  // the three rows of the example, with their codes
  EXPECT_TRUE(books.postings.empty());
}

}  // namespace
