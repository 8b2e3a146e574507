#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The ways a statement may write its dates. DayMonthYear: "31.12.2026".
enum class DateForm { DayMonthYear };
// The form the host's records write dates in.
inline constexpr DateForm kRecordDateForm = DateForm::DayMonthYear;

// Where a date written in a form keeps its parts, by position in the text.
struct DateShape {
  std::size_t length = 0;
  char separator = '.';
  std::array<std::size_t, 2> separatorsAt{};
  std::array<std::size_t, 8> yearMonthDay{};  // the digits in the order YYYYMMDD
  std::array<std::size_t, 7> monthOfYear{};   // "MM.YYYY": the month, a separator, the year,
                                              // ascending
};

constexpr DateShape ShapeOf(DateForm form) {
  switch (form) {
    case DateForm::DayMonthYear:
      return {10, '.', {2, 5}, {6, 7, 8, 9, 3, 4, 0, 1}, {3, 4, 5, 6, 7, 8, 9}};
  }
  return {};  // not reached: every form is listed above
}

// Whether text has the shape's length and separators; its digits are not looked at.
inline bool HasDateShape(std::string_view text, const DateShape& shape) {
  return text.size() == shape.length && text[shape.separatorsAt[0]] == shape.separator &&
         text[shape.separatorsAt[1]] == shape.separator;
}

// A date of the form as the host's records write dates, DD.MM.YYYY; a text without the form's
// shape as it stands.
inline std::string RecordDateText(std::string_view text, const DateShape& shape) {
  if (!HasDateShape(text, shape)) return std::string(text);
  const auto& at = shape.yearMonthDay;
  return {text[at[6]], text[at[7]], '.',         text[at[4]], text[at[5]],
          '.',         text[at[0]], text[at[1]], text[at[2]], text[at[3]]};
}

// The month and year of a date of the form's length, "MM.YYYY" (the separator as written); a
// text of another length has none, the empty text. Compared as a value: a statement's rows are
// compared month by month.
struct MonthOfDate {
  std::array<char, 7> chars{};
  std::size_t size = 0;

  MonthOfDate() = default;
  MonthOfDate(std::string_view date, const DateShape& shape) {
    if (date.size() != shape.length) return;
    size = chars.size();
    // A day-first date ends with its month and year: one copy, for every row of a statement.
    if (shape.monthOfYear.back() - shape.monthOfYear.front() == chars.size() - 1) {
      std::memcpy(chars.data(), date.data() + shape.monthOfYear.front(), chars.size());
      return;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) chars[i] = date[shape.monthOfYear[i]];
  }
  std::string_view View() const { return {chars.data(), size}; }
  bool operator==(const MonthOfDate& other) const = default;
};
