#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A money value held as German text: optional minus, full stops between groups of three integer
// digits, a decimal comma and two decimals ("1.234,56").
class CLDString {
 public:
  CLDString() = default;
  explicit CLDString(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // The value of the text read the way the C library's strtod reads it in the "C" locale, after
  // thousands dots are dropped and commas become points; 0 when the text starts with no number.
  double ToDouble() const;
  // Replaces the text with the German amount text of value.
  void SetValue(double value);
  // SetValue followed by "%".
  void SetPercentValue(double value);

 private:
  std::string text_;
};

// Every comparison of an amount with zero uses this bound.
inline constexpr double kZeroBound = 0.00000025;
inline bool IsZeroAmount(double value) {
  return value <= kZeroBound && value >= -kZeroBound;
}

// The ways a statement may write its numbers. German: "-1.234,56".
enum class NumberForm { German };

// Whether text is an amount written in form, read strictly: for German an optional minus, then
// the whole digits either plain or with a full stop between each group of three ("1.234"), then
// optionally a comma and at least one decimal. Nothing else: no blank, no second sign, no
// exponent, no other separator. The empty text is no amount.
bool IsAmountInForm(std::string_view text, NumberForm form);

// A text written in form as the German readers above read it: its group and decimal separators
// swapped for the German ones, written into buffer; the text itself when form is German, which
// every amount of a statement passes through.
std::string_view SwappedToGermanForm(std::string_view text, NumberForm form, std::string& buffer);
inline std::string_view InGermanForm(std::string_view text, NumberForm form, std::string& buffer) {
  return form == NumberForm::German ? text : SwappedToGermanForm(text, form, buffer);
}

// Shorthands for the two conversions.
double AmountToDouble(std::string_view text);
std::string AmountText(double value);

// The cents of a text exactly as AmountText writes amounts below ten billion ("-1.234,56": an
// optional minus, no leading zero, full stops between groups of three, two decimals); none for
// any other text. Statements write their amounts so, and such a text needs no conversion through
// a double: AmountText(AmountToDouble(text)) gives it back unchanged. ReadWrittenAmountCents
// reads the same into cents, or gives false. WrittenAmountCents is inline, so that the optional
// stays in registers: returned from a call, GCC builds it in memory a byte at a time and reads it
// back whole, a stall on every one of the many amounts read.
bool ReadWrittenAmountCents(std::string_view text, std::int64_t& cents);
inline std::optional<std::int64_t> WrittenAmountCents(std::string_view text) {
  std::int64_t cents = 0;
  if (!ReadWrittenAmountCents(text, cents)) return std::nullopt;
  return cents;
}
