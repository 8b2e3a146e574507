// A long run's progress on a terminal: shown only after its delay, rewritten in place only when
// the percentage changes, cleared at the end; nothing at all when the error stream is no
// terminal.
#include "cli/TerminalProgress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/TerminalScreen.h"

namespace {

TEST(TerminalProgressTest, ShownInPlaceOncePerPercentAndClearedAtTheEnd) {
  std::ostringstream err;
  {
    TerminalProgress progress(err, "Kontoauszug wird geladen …", std::chrono::seconds(0));
    EXPECT_TRUE(progress.Advance(0, 1000));
    EXPECT_TRUE(progress.Advance(1, 1000));  // still 0 %: nothing new
    EXPECT_TRUE(progress.Advance(400, 1000));
    EXPECT_TRUE(progress.Advance(2000, 1000));  // beyond the total counts as done
  }
  EXPECT_EQ(err.str(),
            "\rKontoauszug wird geladen … 0 %"
            "\rKontoauszug wird geladen … 40 %"
            "\rKontoauszug wird geladen … 100 %"
            "\r\x1b[K");
}

TEST(TerminalProgressTest, AShortRunShowsNothing) {
  std::ostringstream err;
  {
    TerminalProgress progress(err, "Buchungen werden übergeben …", std::chrono::hours(1));
    EXPECT_TRUE(progress.Advance(500, 1000));
    EXPECT_TRUE(progress.Advance(1000, 1000));
  }
  EXPECT_EQ(err.str(), "");
}

TEST(TerminalProgressTest, OnlyATerminalGetsProgress) {
  for (const bool terminal : {false, true}) {
    std::ostringstream err;
    TerminalScreen screen(err, false, terminal);
    const auto progress = screen.StartProgress("Kontoauszug wird geladen …");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(dynamic_cast<TerminalProgress*>(progress.get()) != nullptr, terminal);
    EXPECT_TRUE(progress->Advance(1, 2));  // a command is never cancelled this way
  }
}

}  // namespace
