// A statement's dates read through their form: the shape a date must have, the date as the
// records write it, and the month the reconciliation sums by.
#include "text/DateForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DateFormTest, DayFirstDatesByTheirShape) {
  const DateShape shape = ShapeOf(DateForm::DayMonthYear);
  const struct {
    const char* text;
    bool shaped;
    const char* recordDate;  // the text itself when not shaped
    const char* month;       // by length alone, as written
  } cases[] = {
      {"31.12.2026", true, "31.12.2026", "12.2026"},
      {"01.02.2025", true, "01.02.2025", "02.2025"},
      // The digits are the row check's to judge.
      {"xx.yy.zzzz", true, "xx.yy.zzzz", "yy.zzzz"},
      {"2026-12-31", false, "2026-12-31", "6-12-31"},
      {"1.1.2026", false, "1.1.2026", ""},
      {"31.12.26", false, "31.12.26", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HasDateShape(c.text, shape), c.shaped);
    EXPECT_EQ(RecordDateText(c.text, shape), c.recordDate);
    EXPECT_EQ(MonthOfDate(c.text, shape).View(), c.month);
  }
  EXPECT_EQ(MonthOfDate("01.12.2026", shape), MonthOfDate("31.12.2026", shape));
  EXPECT_FALSE(MonthOfDate("31.12.2026", shape) == MonthOfDate("01.01.2027", shape));
}

}  // namespace
