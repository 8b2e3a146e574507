// The check report's text form on a report made here: columns as wide as their widest text in
// code points, the row number and the table's right-aligned columns padded on the left, no blanks
// at a line's end, however many of its last cells are empty.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ImportReport.h"

namespace {

// A row as the report's rows come from the session, held here for the views a ReportRow takes.
struct HeldRow {
  int number = 0;
  bool active = true;
  std::vector<std::string> cells;
  std::string reason;  // a failing row's
  std::optional<PostedTransaction> posted;
  std::string paypalGap, linked;
};

ImportReport ReportOver(const std::vector<HeldRow>& rows, bool withPaypal) {
  ImportReport report;
  report.statement = "auszug.csv";
  report.titles = {"Ok?", "Brutto", "Buchungstext"};
  report.alignLeft = {true, false, true};
  report.keys = {"ok", "gross", "text"};
  report.rowCount = static_cast<int>(rows.size());
  if (withPaypal) report.paypal = PaypalSummary{};
  report.makeRow = [&rows](int r, ReportRow& line) {
    const HeldRow& row = rows[static_cast<std::size_t>(r)];
    line.number = row.number;
    line.active = row.active;
    line.passed = row.reason.empty();
    line.cells.assign(row.cells.begin(), row.cells.end());
    line.reason = row.reason;
    line.posted = row.posted;
    line.paypalGap = row.paypalGap;
    line.linked = row.linked;
  };
  for (const HeldRow& row : rows) {
    report.activeRows += row.active;
    report.failedRows += !row.reason.empty();
  }
  return report;
}

std::string TextOf(const ImportReport& report) {
  std::ostringstream out;
  WriteReportText(report, out);
  return out.str();
}

// The table, without the counts and balances after it.
std::string TableOf(const ImportReport& report) {
  const std::string text = TextOf(report);
  return text.substr(0, text.find("\n\n") + 1);
}

TEST(ImportReportTextTest, AlignsByCodePointsAndEndsEachLineAtItsLastText) {
  const std::vector<HeldRow> rows = {
      // A booking text ends in a blank, which goes with the line's end.
      {1, true, {">01", "-35,67", "Gärtnerei Grün "}, "", std::nullopt, "", ""},
      {2, true, {"?", "1.234,56", "Lötzinn"}, "Datum ungültig", std::nullopt, "", ""},
      {3, false, {"", "", ""}, "", std::nullopt, "", ""},
      {4, true, {">02", "5,00", "Porto"}, "", PostedTransaction{"T4", "RE", 17}, "", ""},
      // The last text is a right-aligned one, which keeps its padding.
      {5, true, {">02", "5,00", ""}, "", std::nullopt, "", ""},
      {10, true, {">01", "1,00", "Kabel"}, "", std::nullopt, "", "gehört zu Zeile 1"},
  };
  const ImportReport report = ReportOver(rows, false);
  EXPECT_EQ(TextOf(report),
            "Zeile  Ok?    Brutto  Buchungstext     Grund\n"
            "    1  >01    -35,67  Gärtnerei Grün\n"
            "    2  ?    1.234,56  Lötzinn          Datum ungültig\n"
            "    3\n"
            "    4  >02      5,00  Porto            Bereits gebucht: Belegkreis RE, "
            "Belegnummer 17 (Transaktionscode T4)\n"
            "    5  >02      5,00\n"
            "   10  >01      1,00  Kabel            gehört zu Zeile 1\n"
            "\n"
            "Zeilen: 6, aktiv: 5, fehlerhaft: 1\n");
}

TEST(ImportReportTextTest, ThePaypalColumnPadsTheReasons) {
  const std::vector<HeldRow> rows = {
      {1, true, {">01", "-35,67", "Gärtnerei Grün "}, "", std::nullopt, "", ""},
      {2, true, {"?", "1.234,56", "Lötzinn"}, "Datum ungültig", std::nullopt, "", ""},
      {5, true, {">02", "5,00", ""}, "", std::nullopt, "nicht gebucht", ""},
  };
  EXPECT_EQ(TableOf(ReportOver(rows, true)),
            "Zeile  Ok?    Brutto  Buchungstext     Grund           Paypal-Guthaben\n"
            "    1  >01    -35,67  Gärtnerei Grün\n"
            "    2  ?    1.234,56  Lötzinn          Datum ungültig\n"
            "    5  >02      5,00                                   nicht gebucht\n");
}

// A cell longer than 60 characters runs past its column rather than widening it: one huge field
// would otherwise pad every line of the report to its length.
TEST(ImportReportTextTest, AHugeCellWidensNoOtherLine) {
  const std::string huge(100000, 'x');
  const std::string sixty(60, 'y');
  std::vector<HeldRow> rows = {
      {1, true, {">01", "1,00", huge}, "", std::nullopt, "", "gehört zu Zeile 2"},
      {2, true, {">01", "2,00", "Porto"}, "", std::nullopt, "", "gehört zu Zeile 1"},
      {3, true, {">01", "3,00", sixty}, "", std::nullopt, "", "gehört zu Zeile 1"},
  };
  for (int number = 4; number <= 1000; ++number) {
    rows.push_back({number, true, {">01", "1,00", "Text"}, "", std::nullopt, "", "Grund"});
  }
  const std::string table = TableOf(ReportOver(rows, false));
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Zeile  Ok?  Brutto  Buchungstext" + std::string(48, ' ') + "  Grund");
  std::getline(lines, line);
  EXPECT_EQ(line, "    1  >01    1,00  " + huge + "  gehört zu Zeile 2");
  std::getline(lines, line);
  EXPECT_EQ(line, "    2  >01    2,00  Porto" + std::string(55, ' ') + "  gehört zu Zeile 1");
  std::getline(lines, line);
  EXPECT_EQ(line, "    3  >01    3,00  " + sixty + "  gehört zu Zeile 1");
  // The huge field once, and each other line no longer than the 60 characters allow.
  EXPECT_LT(table.size(), huge.size() + 1000 * 100);
}

// Rows beyond one chunk of output come out whole and in order.
TEST(ImportReportTextTest, ManyRowsComeOutInOrder) {
  std::vector<HeldRow> rows;
  for (int number = 1; number <= 5000; ++number) {
    rows.push_back({number,
                    true,
                    {">01", "1,00", "Text " + std::to_string(number)},
                    "",
                    std::nullopt,
                    "",
                    ""});
  }
  const std::string table = TableOf(ReportOver(rows, false));
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Zeile  Ok?  Brutto  Buchungstext  Grund");
  for (int number = 1; number <= 5000; ++number) {
    ASSERT_TRUE(std::getline(lines, line));
    std::string expected = std::to_string(number);
    expected = std::string(5 - expected.size(), ' ') + expected + "  >01    1,00  Text " +
               std::to_string(number);
    ASSERT_EQ(line, expected);
  }
  EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
