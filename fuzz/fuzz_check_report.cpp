// The `check` command's writers on any report: the CSV, read back by the rules it claims
// (RFC 4180), gives the header and one record per row, each with the same fields, holding
// exactly the texts written with their control characters escaped, and no control character;
// the JSON is strict, valid UTF-8 JSON whose values are the report's (a text that is not UTF-8
// comes back as valid UTF-8) and whose counts agree with its rows; the text form, where no text
// holds a line break, has a line per row with its number and texts in order, no blank at a
// line's end, no cell padded beyond 60 characters, and the counts after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "StrictJson.h"
#include "cli/ImportReport.h"
#include "cli/OutputText.h"
#include "import/ImportMessages.h"
#include "text/Text.h"

namespace {

using strict_json::Value;
using Record = std::vector<std::string>;

// The most rows one report gets; ReportOf leaves the rest of a longer input unread.
constexpr std::size_t kMaxRows = 32;
// The keys the command writes, one per column of the report.
constexpr const char* kKeys[] = {"ok",   "case",  "debit", "credit", "feeAccount",
                                 "date", "gross", "fee",   "text"};

// One bit decides whether there is a text, so an absent text and an empty one are different cases:
// the JSON must write the first as null and the second as a string.
std::optional<std::string> MaybeText(FuzzInput& input) {
  if (!input.Bit()) return std::nullopt;
  return input.Text();
}

// The fields are drawn in a fixed order, and the braces around a month's three values make the
// language evaluate them left to right, so one input gives one summary on any compiler.
PaypalSummary PaypalOf(FuzzInput& input) {
  PaypalSummary paypal;
  paypal.before = input.Text();
  paypal.after = input.Text();
  paypal.beforeDiffers = MaybeText(input);
  paypal.afterDiffers = MaybeText(input);
  // From 0 to 255. Zero matters: CheckJsonPaypal then expects gapSum as null, although a text is
  // drawn for it here all the same.
  paypal.gapRows = input.Byte();
  paypal.gapSummary = input.Text();
  paypal.gapSum = input.Text();
  // The remainder gives 0 to 3 month ends, so the empty list is tried too.
  for (int months = input.Byte() % 4; months > 0; --months) {
    paypal.monthEnds.push_back({input.Text(), input.Text(), MaybeText(input)});
  }
  return paypal;
}

// The rows' texts, which a ReportRow only views; a deque keeps them in place as it grows.
using HeldTexts = std::deque<std::string>;

// The report over rows held here, as the command's report reads them from its session.
ImportReport ReportOf(FuzzInput& input, std::vector<ReportRow>& rows, HeldTexts& texts) {
  ImportReport report;
  report.statement = input.Text();
  report.attached = input.Bit();
  // The balances are drawn for an attached report; otherwise they keep the value a new
  // ImportReport has.
  if (report.attached) {
    report.balanceBefore = MaybeText(input);
    report.balanceAfter = MaybeText(input);
  }
  if (input.Bit()) report.paypal = PaypalOf(input);
  // Titles, alignments and keys grow together, one per key, and each row below gets as many cells.
  // CheckJsonRow relies on this when it uses one index for keys and cells.
  for (const char* key : kKeys) {
    report.titles.push_back(input.Text());
    report.alignLeft.push_back(true);
    report.keys.emplace_back(key);
  }
  while (!input.Empty() && rows.size() < kMaxRows) {
    // The reference holds for this pass, since nothing else is added to rows before the next one.
    ReportRow& row = rows.emplace_back();
    row.number = static_cast<int>(rows.size());
    // Bit 1 is active, 2 passed, 4 posted, 8 a Paypal gap. So 0 is an inactive row that passes, 1
    // an active one that fails, and 7 an active one that passes and is posted.
    const std::uint8_t flags = input.Byte();
    row.active = flags & 1;
    // An inactive row counts as passed whatever bit 2 says, so failedRows counts active rows only.
    row.passed = !row.active || (flags & 2);
    for (std::size_t i = 0; i < report.keys.size(); ++i) {
      // The cell views the string inside texts. In a vector, growth could move the strings, and a
      // short one keeps its characters within the string object, so earlier views would dangle.
      row.cells.emplace_back(texts.emplace_back(input.Text()));
    }
    if (!row.passed) row.reason = texts.emplace_back(input.Text());
    if (report.paypal && (flags & 8)) row.paypalGap = input.Text();
    // Independent of passed: a row can both fail and be posted. ReasonOf then gives the reason for
    // the failure, while the JSON must carry both.
    if (flags & 4) {
      PostedTransaction posted{input.Text(), input.Text(), 0};
      std::uint32_t number = 0;
      // Four bytes, the highest first, are gathered unsigned so that the shift cannot overflow a
      // signed value. The cast below then reaches negative numbers too: four bytes of 0xFF give
      // -1.
      for (int i = 0; i < 4; ++i) number = number << 8 | input.Byte();
      posted.number = static_cast<std::int32_t>(number);
      row.posted = posted;
    }
    // The bools add 0 or 1. These totals must match the rows, as CheckJson counts the written rows
    // again and CheckText expects the totals as they stand here.
    report.activeRows += row.active;
    report.failedRows += !row.passed;
    report.postedRows += row.posted.has_value();
  }
  report.rowCount = static_cast<int>(rows.size());
  // The closure holds a reference to the caller's rows and copies one out by its index from 0,
  // while row.number starts at 1. The rows, and the texts they view, must outlive each use of the
  // report.
  report.makeRow = [&rows](int row, ReportRow& line) {
    line = rows[static_cast<std::size_t>(row)];
  };
  return report;
}

// RFC 4180 with line feeds: fields quoted or plain, a plain one without marks or line breaks.
std::vector<Record> ReadCsv(std::string_view text) {
  std::vector<Record> records;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Record& record = records.emplace_back();
    for (bool more = true; more;) {
      std::string& field = record.emplace_back();
      // A field is quoted only if the mark is its first character.
      if (text[pos] == '"') {
        for (++pos;; ++pos) {
          FUZZ_CHECK(pos < text.size());
          // A mark ends the field unless another follows it. Of a doubled pair the first is
          // skipped and the second kept, so "a""b" reads as a"b.
          if (text[pos] == '"' && !(pos + 1 < text.size() && text[pos + 1] == '"')) break;
          if (text[pos] == '"') ++pos;
          field += text[pos];
        }
        ++pos;
      } else {
        // A plain field runs to the next separator and may be empty. The search also stops at a
        // mark or a carriage return, so that the check below can refuse them inside a plain field.
        const std::size_t end = text.find_first_of(",\n\"\r", pos);
        FUZZ_CHECK(end != std::string_view::npos && text[end] != '"' && text[end] != '\r');
        field = text.substr(pos, end - pos);
        pos = end;
      }
      // The last record needs its line feed as well: text that ends right after a closing mark
      // fails here.
      FUZZ_CHECK(pos < text.size() && (text[pos] == ',' || text[pos] == '\n'));
      // A comma promises another field, even an empty one: "a," and a line feed give two fields,
      // the second empty.
      more = text[pos++] == ',';
    }
  }
  return records;
}

// The last column: why a row fails, or where a row the host knows was booked.
std::string ReasonOf(const ReportRow& row) {
  // The failure comes first, so a row that fails and is also posted shows its reason, not the
  // booking.
  if (!row.passed) return std::string(row.reason);
  return row.posted ? import_text::AlreadyPosted(*row.posted) : std::string();
}

// text as the report writes statement texts: its control characters escaped.
std::string Shown(std::string_view text) {
  std::string made;
  // The result is copied into a string of its own before the buffer made goes away.
  return std::string(EscapedControls(text, made));
}

// No byte a terminal would take as a control: C0, DEL, or C1 in UTF-8.
bool HoldsNoControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20, so that
    // any umlaut would be refused.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // C2 80 to C2 9F encode U+0080 to U+009F. C2 A0, a no-break space, passes, and so does a byte
    // such as 0x9F without C2 before it.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return false;
  }
  return true;
}

void CheckCsv(const ImportReport& report, const std::vector<ReportRow>& rows) {
  std::ostringstream out;
  WriteReportCsv(report, out);
  const std::vector<Record> records = ReadCsv(out.str());
  // The header is there even when the report has no rows.
  FUZZ_CHECK(records.size() == rows.size() + 1);
  Record header{"Zeile"};
  // Titles are expected as they stand, while the texts of the rows below go through Shown.
  header.insert(header.end(), report.titles.begin(), report.titles.end());
  header.emplace_back("Grund");
  if (report.paypal) header.emplace_back("Paypal-Guthaben");
  FUZZ_CHECK(records[0] == header);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ReportRow& row = rows[r];
    Record expected{std::to_string(row.number)};
    for (std::string_view cell : row.cells) expected.push_back(Shown(cell));
    expected.push_back(Shown(ReasonOf(row)));
    if (report.paypal) expected.push_back(Shown(row.paypalGap));
    FUZZ_CHECK(records[r + 1] == expected);
    for (const std::string& field : records[r + 1]) FUZZ_CHECK(HoldsNoControl(field));
  }
}

// A JSON string holding text: the same text when it is UTF-8.
bool IsStringOf(const Value* value, std::string_view text) {
  // A null pointer is simply no match, so callers can pass on what Member returns without a test
  // of their own.
  if (!value || value->type != Value::Type::String) return false;
  // A text that is not UTF-8 cannot come back unchanged, so any string will do for it; the reader
  // has already refused output that is not UTF-8. Unlike in the CSV check, the raw text is
  // compared, since reading the JSON undoes its escapes.
  return !IsValidUtf8(text) || value->text == text;
}

bool IsBool(const Value* value, bool expected) {
  return value && value->type == Value::Type::Bool && value->boolean == expected;
}

bool IsNumber(const Value* value, long long expected) {
  // The digits are compared as written: for 7, neither 7.0 nor 7e0 would pass.
  return value && value->type == Value::Type::Number && value->text == std::to_string(expected);
}

bool IsOptionalText(const Value* value, const std::optional<std::string>& text) {
  // Without a text the member must still be there and be null; a missing member fails.
  return text ? IsStringOf(value, *text) : value && value->type == Value::Type::Null;
}

// Member returns the first match, so a repeated key would go unnoticed by the other checks. The
// reader keeps duplicates, which lets this find them.
bool HasUniqueKeys(const Value& object) {
  std::set<std::string> keys;
  for (const std::string& name : object.memberNames) {
    if (!keys.insert(name).second) return false;
  }
  return true;
}

void CheckJsonRow(const ImportReport& report, const ReportRow& row, const Value& json) {
  FUZZ_CHECK(json.type == Value::Type::Object && HasUniqueKeys(json));
  FUZZ_CHECK(IsNumber(json.Member("row"), row.number));
  FUZZ_CHECK(IsBool(json.Member("active"), row.active));
  FUZZ_CHECK(IsBool(json.Member("passed"), row.passed));
  for (std::size_t i = 0; i < report.keys.size(); ++i)
    FUZZ_CHECK(IsStringOf(json.Member(report.keys[i]), row.cells[i]));
  FUZZ_CHECK(IsOptionalText(json.Member("reason"),
                            row.passed ? std::nullopt : std::optional<std::string>(row.reason)));
  if (report.paypal) {
    FUZZ_CHECK(IsOptionalText(json.Member("paypalGap"),
                              row.paypalGap.empty() ? std::nullopt : std::optional(row.paypalGap)));
  } else {
    // Without a Paypal summary the key must be missing altogether, not null; with one, an empty
    // gap is null.
    FUZZ_CHECK(!json.Member("paypalGap"));
  }
  const Value* posted = json.Member("posted");
  // Unlike paypalGap, this key is required in each row, null when nothing was posted. CheckJson
  // relies on that when it counts the posted rows.
  FUZZ_CHECK(posted);
  if (!row.posted) {
    FUZZ_CHECK(posted->type == Value::Type::Null);
    return;
  }
  FUZZ_CHECK(posted->type == Value::Type::Object && HasUniqueKeys(*posted));
  FUZZ_CHECK(IsStringOf(posted->Member("code"), row.posted->code));
  FUZZ_CHECK(IsStringOf(posted->Member("range"), row.posted->range));
  FUZZ_CHECK(IsNumber(posted->Member("number"), row.posted->number));
}

void CheckJsonPaypal(const ImportReport& report, const Value* json) {
  if (!report.paypal) {
    // The whole member is left out without a summary; a null would fail.
    FUZZ_CHECK(!json);
    return;
  }
  const PaypalSummary& paypal = *report.paypal;
  FUZZ_CHECK(json && json->type == Value::Type::Object && HasUniqueKeys(*json));
  FUZZ_CHECK(IsStringOf(json->Member("before"), paypal.before));
  FUZZ_CHECK(IsStringOf(json->Member("after"), paypal.after));
  FUZZ_CHECK(IsOptionalText(json->Member("beforeDiffers"), paypal.beforeDiffers));
  FUZZ_CHECK(IsOptionalText(json->Member("afterDiffers"), paypal.afterDiffers));
  FUZZ_CHECK(IsNumber(json->Member("gapRows"), paypal.gapRows));
  FUZZ_CHECK(IsOptionalText(json->Member("gapSum"),
                            paypal.gapRows > 0 ? std::optional(paypal.gapSum) : std::nullopt));
  const Value* months = json->Member("monthEnds");
  // The sizes are compared before the loop uses one index for both lists.
  FUZZ_CHECK(months && months->type == Value::Type::Array &&
             months->items.size() == paypal.monthEnds.size());
  for (std::size_t i = 0; i < paypal.monthEnds.size(); ++i) {
    const Value& month = months->items[i];
    FUZZ_CHECK(month.type == Value::Type::Object && HasUniqueKeys(month));
    FUZZ_CHECK(IsStringOf(month.Member("month"), paypal.monthEnds[i].month));
    FUZZ_CHECK(IsStringOf(month.Member("paypal"), paypal.monthEnds[i].paypal));
    FUZZ_CHECK(IsOptionalText(month.Member("books"), paypal.monthEnds[i].books));
  }
}

void CheckJson(const ImportReport& report, const std::vector<ReportRow>& reportRows) {
  std::ostringstream out;
  WriteReportJson(report, out);
  // The reader only views the temporary string, which lives to the end of this statement. The
  // value returned owns its texts, so it can be used afterwards.
  const std::optional<Value> json = strict_json::Reader(out.str()).Document();
  FUZZ_CHECK(json && json->type == Value::Type::Object && HasUniqueKeys(*json));
  FUZZ_CHECK(IsStringOf(json->Member("statement"), report.statement));
  FUZZ_CHECK(IsBool(json->Member("attached"), report.attached));
  FUZZ_CHECK(IsOptionalText(json->Member("balanceBefore"), report.balanceBefore));
  FUZZ_CHECK(IsOptionalText(json->Member("balanceAfter"), report.balanceAfter));
  const Value* rows = json->Member("rows");
  FUZZ_CHECK(rows && rows->type == Value::Type::Array && rows->items.size() == reportRows.size());
  // The totals are counted from the rows as the JSON gives them, so they are held against what a
  // reader of the output would count.
  int active = 0, failed = 0, posted = 0;
  for (std::size_t r = 0; r < reportRows.size(); ++r) {
    CheckJsonRow(report, reportRows[r], rows->items[r]);
    active += IsBool(rows->items[r].Member("active"), true);
    failed += IsBool(rows->items[r].Member("passed"), false);
    // Member may be used without a test here because CheckJsonRow has just checked that posted is
    // there; the order of the two matters.
    posted += rows->items[r].Member("posted")->type != Value::Type::Null;
  }
  FUZZ_CHECK(IsNumber(json->Member("activeRows"), active));
  FUZZ_CHECK(IsNumber(json->Member("failedRows"), failed));
  FUZZ_CHECK(IsNumber(json->Member("postedRows"), posted));
  CheckJsonPaypal(report, json->Member("paypal"));
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\n\r") != std::string_view::npos;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a further line feed the length is npos and the rest is taken. A line feed at the
    // very end adds no empty line: "a\nb\n" gives two lines. The lines view text, which must
    // outlive them.
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The texts of a row's line after its number, as the text form writes them: escaped.
std::vector<std::string> LineTexts(const ImportReport& report, const ReportRow& row) {
  // In the order of the columns, since CheckTextLine looks for each text behind the one before it.
  std::vector<std::string> texts;
  for (const std::string_view cell : row.cells) texts.push_back(Shown(cell));
  texts.push_back(Shown(ReasonOf(row)));
  if (report.paypal) texts.push_back(Shown(row.paypalGap));
  return texts;
}

void CheckTextLine(std::string_view line, const ReportRow& row,
                   const std::vector<std::string>& texts) {
  constexpr std::size_t kMaxPadded = 60;
  FUZZ_CHECK(!line.ends_with(' '));
  const std::string number = std::to_string(row.number);
  // The number may have blanks before it, as in a right-aligned column.
  const std::size_t numberAt = line.find_first_not_of(' ');
  FUZZ_CHECK(numberAt != std::string_view::npos && line.substr(numberAt).starts_with(number));
  std::size_t at = numberAt + number.size();
  std::size_t bound = at;
  for (const std::string& text : texts) {
    // Two for the gap between columns, then the text's own length or 60, whichever is more. After
    // a number ending at 1, a text of 5 characters raises the bound to 63, and one of 80 would
    // raise it to 83.
    bound += 2 + std::max(CountCodePoints(text), kMaxPadded);
    // Blanks at the end of a line are cut, so the last text may have lost its own. A text of
    // blanks alone cannot be looked for, but its column still counts in the bound.
    const std::string_view shown = WithoutTrailingBlanks(text);
    if (shown.empty()) continue;
    // The search starts behind the text found before, so texts out of order or overlapping are not
    // accepted.
    const std::size_t found = line.find(shown, at);
    FUZZ_CHECK(found != std::string_view::npos);
    at = found + shown.size();
  }
  FUZZ_CHECK(CountCodePoints(line) <= bound);
}

void CheckText(const ImportReport& report, const std::vector<ReportRow>& rows,
               const HeldTexts& texts) {
  // A break within a text would split its row over several lines, so such a report is left out.
  // The held texts are cells and reasons; titles, Paypal gaps and the texts of a posting are kept
  // elsewhere and need the loops below.
  for (const std::string& text : texts) {
    if (HasLineBreak(text)) return;
  }
  for (const std::string& title : report.titles) {
    if (HasLineBreak(title)) return;
  }
  for (const ReportRow& row : rows) {
    if (HasLineBreak(row.paypalGap) || HasLineBreak(ReasonOf(row))) return;
  }
  std::ostringstream out;
  WriteReportText(report, out);
  const std::string text = out.str();
  const std::size_t tableEnd = text.find("\n\nZeilen: ");
  FUZZ_CHECK(tableEnd != std::string::npos);
  // One line for the header, then one per row. The cut leaves off the last row's line feed, which
  // LinesOf does not need.
  const std::vector<std::string_view> lines = LinesOf(std::string_view(text).substr(0, tableEnd));
  FUZZ_CHECK(lines.size() == rows.size() + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    CheckTextLine(lines[r + 1], rows[r], LineTexts(report, rows[r]));
  }
  const std::string counts = "Zeilen: " + std::to_string(rows.size()) +
                             ", aktiv: " + std::to_string(report.activeRows) +
                             ", fehlerhaft: " + std::to_string(report.failedRows);
  // The 2 steps over both line feeds. Only the start is compared, so more may follow the counts.
  // Three rows, two active and one of them failing, give "Zeilen: 3, aktiv: 2, fehlerhaft: 1".
  FUZZ_CHECK(text.compare(tableEnd + 2, counts.size(), counts) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // Declared before the report, which refers to both, so that they are destroyed after it.
  std::vector<ReportRow> rows;
  HeldTexts texts;
  const ImportReport report = ReportOf(input, rows, texts);
  CheckCsv(report, rows);
  CheckJson(report, rows);
  CheckText(report, rows, texts);
  return 0;
}
