#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ImportFixture.h"
#include "import/StatementReader.h"
#include "support/Entry.h"
#include "support/StatementGenerator.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const StatementTable& table) {
  Rows rows;
  for (std::size_t row = 0; row < table.size(); ++row) rows.push_back(table.Row(row));
  return rows;
}

Rows Parse(std::string_view bytes) {
  StatementTable table;
  SplitStatementBytes(bytes, table);
  return RowsOf(table);
}

struct ParseCase {
  const char* name;
  std::string bytes;
  Rows rows;
  friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }
};

class StatementParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StatementParse, GivesTheseRows) {
  EXPECT_EQ(Parse(GetParam().bytes), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StatementParse,
    ::testing::Values(
        ParseCase{"EmptyFile", "", {}},
        ParseCase{"HeaderOnly", "Datum,Brutto", {{"Datum", "Brutto"}}},
        ParseCase{"FinalLineFeedAddsNoRow", "a\nb\n", {{"a"}, {"b"}}},
        ParseCase{"BlankLineIsRowWithoutFields", "a\n\nb", {{"a"}, {}, {"b"}}},
        ParseCase{"EmptyLineAfterLastLine", "a\nb\n\n", {{"a"}, {"b"}, {}}},
        ParseCase{"CrBeforeLfRemoved", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        ParseCase{"LoneCrStaysInField", "a\rb,c\n", {{"a\rb", "c"}}},
        // Old Mac programs end lines with a carriage return alone.
        ParseCase{"CrOnlyLineEnds", "a,b\rc\r", {{"a", "b"}, {"c"}}},
        ParseCase{"CrOnlyBlankLine", "a\r\rb", {{"a"}, {}, {"b"}}},
        ParseCase{"CrOnlyAfterByteOrderMark",
                  "\xEF\xBB\xBF"
                  "a\rb",
                  {{"a"}, {"b"}}},
        ParseCase{"QuotedCommasAndDoubledMarks", "\"x, \"\"y\"\"\",z", {{"x, \"y\"", "z"}}},
        ParseCase{"TrailingCommaAddsNoField", "a,b,\n", {{"a", "b"}}},
        ParseCase{"EmptyFieldBetweenCommas", "a,,b", {{"a", "", "b"}}},
        ParseCase{"OnlyEmptyFields", ",,\n\"\",\"\"", {{"", ""}, {"", ""}}},
        ParseCase{"OnlyLineEnds", "\r\n\n\r\n", {{}, {}, {}}},
        ParseCase{"LastLineWithoutLineFeedKeepsItsField", "a\nb,c", {{"a"}, {"b", "c"}}},
        ParseCase{"CrEndingTheFileIsTrimmed", "a\nb\r", {{"a"}, {"b"}}},
        ParseCase{"WhiteSpaceTrimmedInsideQuotesToo",
                  " a\t,\xA0"
                  "b\xA0,\" c \"\v",
                  {{"a", "b", "c"}}},
        ParseCase{"CtrlZEndsTheFile", "a,b\nc\x1A\nd\n", {{"a", "b"}, {"c"}}},
        ParseCase{"EightBitIsWindows1252",
                  "\xC4\x80,Stra\xDF"
                  "e",
                  {{"Ä€", "Straße"}}},
        ParseCase{
            "ByteOrderMarkMeansUtf8", "\xEF\xBB\xBFGeb\xC3\xBChr,\xE2\x82\xAC", {{"Gebühr", "€"}}},
        ParseCase{"MarkNotAtStartIsEightBit", "a,\xEF\xBB\xBF", {{"a", "ï»¿"}}},
        // One value retyped by an 8-bit editor: the byte reads as Windows-1252, the rest as UTF-8.
        ParseCase{"MarkWithStrayEightBitByte",
                  "\xEF\xBB\xBFGeb\xC3\xBChr,Gr\xF6\xDF"
                  "e",
                  {{"Gebühr", "Größe"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

// Quotation marks out of place: the rows are cut exactly as always, and only those rows are
// marked, for the row check to name.
struct QuoteCase {
  const char* name;
  std::string bytes;
  Rows rows;
  std::vector<std::size_t> marked;  // rows with a mark out of place
  friend void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }
};

class StrayQuotes : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(StrayQuotes, RowsCutAsBeforeAndMarked) {
  const QuoteCase& c = GetParam();
  StatementTable table;
  SplitStatementBytes(c.bytes, table);
  EXPECT_EQ(RowsOf(table), c.rows);
  std::vector<std::size_t> marked;
  for (std::size_t row = 0; row < table.size() + 2; ++row) {
    if (table.HasStrayQuote(row)) marked.push_back(row);
  }
  EXPECT_EQ(marked, c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StrayQuotes,
    ::testing::Values(
        QuoteCase{"PlainFields", "a,b,c", {{"a", "b", "c"}}, {}},
        QuoteCase{"ProtectedFields", "\"a\",\"b,c\",\"\"", {{"a", "b,c", ""}}, {}},
        QuoteCase{"DoubledMarks", "\"x \"\"y\"\"\",z", {{"x \"y\"", "z"}}, {}},
        QuoteCase{"CrAfterTheLastMarkOfTheFile", "\"a\",\"b\"\r", {{"a", "b"}}, {}},
        QuoteCase{"BlankAfterTheLastMarkOfALine", "\"a\"\v\nb", {{"a"}, {"b"}}, {}},
        QuoteCase{"SeparatorAfterTheLastMark", "\"a\",\nb", {{"a"}, {"b"}}, {}},
        QuoteCase{
            "NoBreakSpaceAfterTheLastMark", "\xEF\xBB\xBF\"a\"\xC2\xA0\nb", {{"a"}, {"b"}}, {}},
        QuoteCase{"LetterAfterTheLastMark", "\xEF\xBB\xBF\"a\"\xC3\xA4\nb", {{"a"}, {"b"}}, {0}},
        QuoteCase{"BlankAndMoreAfterTheLastMark", "\"a\" x\nb", {{"a", "x"}, {"b"}}, {0}},
        QuoteCase{"MarkInsideAField", "a,b\"c,d", {{"a", "b\"c", "d"}}, {0}},
        QuoteCase{"MarkAfterABlank", " \"a\",b", {{"\"a\"", "b"}}, {0}},
        QuoteCase{"UnclosedMark", "a,\"b,c", {{"a", "b,c"}}, {0}},
        QuoteCase{"UnclosedAfterADoubledMark", "\"a\"\"", {{"a\""}}, {0}},
        // The character after the closing mark is dropped.
        QuoteCase{"LetterAfterTheClosingMark", "\"ab\"c,d", {{"ab", "", "d"}}, {0}},
        QuoteCase{"BlankBeforeTheSeparator", "\"a\" ,b", {{"a", "", "b"}}, {0}},
        QuoteCase{"OnlyTheFaultyRows",
                  "h\na\n\"b\n\"c\",d\ne\"\n",
                  {{"h"}, {"a"}, {"b"}, {"c", "d"}, {"e\""}},
                  {2, 4}},
        QuoteCase{"EightBitFileToo",
                  "a,\"Stra\xDF"
                  "e",
                  {{"a", "Straße"}},
                  {0}}),
    [](const ::testing::TestParamInfo<QuoteCase>& test) { return test.param.name; });

class ReadStatementFileTest : public ImportFixture {};

TEST_F(ReadStatementFileTest, MissingFileGivesEmptyTableWithoutMessage) {
  Attach();
  screen.fileChoices.push_back((Dir() / "fehlt.csv").string());
  dlg->OnCommand(control::kChooseFile);
  EXPECT_TRUE(dlg->Statement().empty());
  EXPECT_TRUE(screen.messages.empty());
  // The fill still leaves its one empty row.
  EXPECT_EQ(Table().GetItemCount(), 1);
}

TEST_F(ReadStatementFileTest, UnreadablePathsReportAndEmptyTheTable) {
  std::filesystem::create_directory(Dir() / "ordner.csv");
  Attach();
  // /proc/self/mem is a regular file that opens and then fails at the first read.
  for (std::string path : {(Dir() / "ordner.csv").string(), std::string("/proc/self/mem")}) {
    SCOPED_TRACE(path);
    ChooseStatement(Utf8File(std::string(kHeader) + "01.01.2012,A,Zahlung,Abgeschlossen,-1,0,X\n"));
    ASSERT_EQ(dlg->Statement().size(), 2u);
    screen.messages.clear();
    screen.fileChoices.push_back(path);
    dlg->OnCommand(control::kChooseFile);
    EXPECT_TRUE(dlg->Statement().empty());
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text, "Datei konnte nicht geöffnet werden.");
    EXPECT_EQ(screen.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(Table().GetItemCount(), 1);
    EXPECT_EQ(fields.statementPath, path);
  }
}

// The window has never told a statement that lacks a column every row is read from (the command
// line refuses one): it fills the table as it is, and the row check says what the rows lack.
TEST_F(ReadStatementFileTest, AStatementWithoutAColumnEveryRowNeedsBringsNoMessage) {
  Attach();
  struct Case {
    const char* header;
    bool passes;
  };
  const Case cases[] = {
      {"Tag,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n", false},
      {"Datum,Name,Art,Status,Betrag,Gebühr,Transaktionscode\n", false},
      {"Datum,Name,Art,Status,Brutto,Entgelt,Transaktionscode\n", true},  // no fee: a fee of 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    screen.messages.clear();
    ChooseStatement(Utf8File(std::string(c.header) +
                             "01.01.2012,Bank,Einzahlungen,Abgeschlossen,\"5,00\",,T0\n"));
    EXPECT_TRUE(screen.messages.empty()) << screen.messages.front().text;
    ASSERT_EQ(Table().GetItemCount(), 1);
    EXPECT_EQ(dlg->CheckRow(0), c.passes);
  }
}

TEST_F(ReadStatementFileTest, ChosenPathIsRememberedAndShown) {
  Load(Utf8File(kHeader));
  EXPECT_EQ(dlg->SavedValues().lastImportFile, StatementPath().string());
  EXPECT_EQ(fields.statementPath, StatementPath().string());
  ASSERT_EQ(screen.fileRequests.size(), 1u);
  const OpenFileRequest& request = screen.fileRequests[0];
  EXPECT_EQ(request.title, "CSV-Datei öffnen");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "Paypalimportdatei (*.csv)");
  EXPECT_EQ(request.filters[0].pattern, "*.csv");
  EXPECT_EQ(request.filters[1].description, "Alle Dateien (*.*)");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
}

TEST_F(ReadStatementFileTest, CancelledDialogChangesNothing) {
  Load(Utf8File(std::string(kHeader) + "01.01.2012,A,Zahlung,Abgeschlossen,-1,0,X\n"));
  Table().SetItemText(0, col::kText, "bearbeitet", Colour::WindowText(), Colour::Window());
  screen.fileChoices.push_back(std::nullopt);
  dlg->OnCommand(control::kChooseFile);
  EXPECT_EQ(dlg->SavedValues().lastImportFile, StatementPath().string());
  EXPECT_EQ(fields.statementPath, StatementPath().string());
  EXPECT_EQ(Text(0, col::kText), "bearbeitet");
}

TEST_F(ReadStatementFileTest, CancelledLoadLeavesAnEmptyTableAndThePreviousPath) {
  Load(Utf8File(std::string(kHeader) + "01.01.2012,A,Zahlung,Abgeschlossen,-1,0,X\n"));
  const std::filesystem::path other = Dir() / "other.csv";
  WriteFile(other, Utf8File(std::string(kHeader) + "02.01.2012,B,Zahlung,Abgeschlossen,-2,0,Y\n"));
  // The user cancels while the other statement is read.
  screen.cancelAtStep = screen.progressSteps + 1;
  screen.fileChoices.push_back(other.string());
  dlg->OnCommand(control::kChooseFile);
  EXPECT_EQ(screen.progressLabels.back(), "Kontoauszug wird geladen …");
  EXPECT_EQ(fields.statementPath, StatementPath().string());
  EXPECT_EQ(dlg->SavedValues().lastImportFile, StatementPath().string());
  EXPECT_TRUE(dlg->Statement().empty());
  ASSERT_EQ(Table().GetItemCount(), 1);
  EXPECT_EQ(Text(0, col::kDate), "");
  EXPECT_EQ(Text(0, col::kCase), "");
  // The next start remembers the statement before the cancelled one.
  dlg->OnCancel();
  Reopen();
  EXPECT_EQ(dlg->SavedValues().lastImportFile, StatementPath().string());

  // Not cancelled, the same file loads as chosen.
  screen.cancelAtStep.reset();
  Attach();
  screen.fileChoices.push_back(other.string());
  dlg->OnCommand(control::kChooseFile);
  EXPECT_EQ(fields.statementPath, other.string());
  EXPECT_EQ(Text(0, col::kDate), "02.01.2012");
}

TEST_F(ReadStatementFileTest, FieldLookupByName) {
  Load(
      Utf8File("DATUM,Gebühr,GEBÜHR,Name,name,Brutto\n"
               "01.02.2012,\"-0,35\",x,Links,Rechts,5\n"
               "\n"
               "02.02.2012\n"));
  EXPECT_EQ(dlg->GetFieldByName("Datum", 0), "01.02.2012");  // A-Z case aside
  EXPECT_EQ(dlg->GetFieldByName("GEBüHR", 0), "-0,35");
  EXPECT_EQ(dlg->GetFieldByName("gebÜhr", 0), "x");    // Ü and ü differ
  EXPECT_EQ(dlg->GetFieldByName("Name", 0), "Links");  // the left one of two
  EXPECT_EQ(dlg->GetFieldByName("Fehlt", 0), "");
  EXPECT_EQ(dlg->GetFieldByName("Name", 1), "");    // blank line
  EXPECT_EQ(dlg->GetFieldByName("Brutto", 2), "");  // cut-off line
  EXPECT_EQ(dlg->GetFieldByName("Datum", 2), "02.02.2012");
  EXPECT_EQ(dlg->GetFieldByName("Datum", 3), "");  // no such data row
  EXPECT_EQ(dlg->GetFieldByName("Datum", -1), "");
}

TEST_F(ReadStatementFileTest, CapitalUmlautInFileDoesNotMatchFeeSetting) {
  Load(Utf8File("Datum,Brutto,GEBÜHR\n01.01.2012,10,-1\n"));
  EXPECT_EQ(dlg->GetFeeText(0), "");
  EXPECT_EQ(dlg->GetGrossText(0), "10,00");
}

TEST_F(ReadStatementFileTest, AmountTexts) {
  Load(
      Utf8File("Brutto,Gebühr\n"
               "\"1.234,56\",\"-0,01\"\n"
               "\"0,00\",Wort\n"
               "\"1234,5\",\"-0,001\"\n"));
  EXPECT_EQ(dlg->GetGrossText(0), "1.234,56");
  EXPECT_EQ(dlg->GetFeeText(0), "-0,01");
  EXPECT_EQ(dlg->GetGrossText(1), "");
  EXPECT_EQ(dlg->GetFeeText(1), "Wort");  // no amount: shown as it stands, never as zero
  EXPECT_EQ(dlg->GetGrossText(2), "1.234,50");
  EXPECT_EQ(dlg->GetFeeText(2), "-0,00");  // not zero by the bound, written as two decimals
}

TEST_F(ReadStatementFileTest, BookingTextAndColumnSettingsReadAtEachCall) {
  Load(Utf8File("Art,Name,Transaktionscode,Tag\nZahlung,Jörg,T1,03.03.2012\n"));
  EXPECT_EQ(dlg->GetBookingText(0), "Zahlung Jörg T1 ");
  SetSetting(settings::kBookingTextColumns, "Art|Fehlt|Transaktionscode");
  EXPECT_EQ(dlg->GetBookingText(0), "Zahlung  T1 ");
  EXPECT_EQ(dlg->GetDateText(0), "");
  SetSetting(settings::kDateColumn, "Tag");
  EXPECT_EQ(dlg->GetDateText(0), "03.03.2012");
}

// A statement saved with carriage returns alone as line ends reads as the same table.
TEST_F(ReadStatementFileTest, CrOnlyLineEndsGiveTheSameTable) {
  StatementOptions options;
  options.rows = 50;
  const std::string crLf = GenerateStatement(options);
  Load(crLf);
  const StatementTable expected = dlg->Statement();
  ASSERT_EQ(expected.size(), 51u);
  std::string crOnly;
  for (char c : crLf) {
    if (c != '\n') crOnly += c;
  }
  ChooseStatement(crOnly);
  EXPECT_EQ(dlg->Statement(), expected);
  EXPECT_EQ(Table().GetItemCount(), 50);
}

// Today's exports are UTF-8 with a mark; older ones and other tools write 8 bits.
TEST_F(ReadStatementFileTest, ByteOrderMarkAndEightBitFilesGiveTheSameTable) {
  StatementOptions options;
  options.rows = 200;
  options.seed = 7;
  Load(GenerateStatement(options));
  StatementTable utf8 = dlg->Statement();
  std::vector<std::vector<std::string>> utf8Cells;
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    std::vector<std::string>& cells = utf8Cells.emplace_back();
    for (int column = 0; column < col::kCount; ++column) cells.push_back(Text(row, column));
  }

  options.encoding = StatementEncoding::Windows1252;
  ChooseStatement(GenerateStatement(options));
  EXPECT_EQ(dlg->Statement(), utf8);
  ASSERT_EQ(Table().GetItemCount(), 200);
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    for (int column = 0; column < col::kCount; ++column) {
      ASSERT_EQ(Text(row, column), Entry(Entry(utf8Cells, row), column)) << row << "," << column;
    }
  }
  // The umlaut columns were found: fees came through and sales were recognised.
  EXPECT_EQ(utf8.Field(0, 8), "Gebühr");
  int sales = 0;
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    if (Text(row, col::kCase) == "Verkauf") {
      ++sales;
      EXPECT_FALSE(Text(row, col::kFee).empty());
    }
  }
  EXPECT_GT(sales, 0);
}

}  // namespace

namespace {

// The benchmarks lean on the generator's mix: every case, and the columns the settings name.
TEST_F(ReadStatementFileTest, GeneratedStatementHasEveryCase) {
  StatementOptions options;
  options.rows = 500;
  options.year = 2013;
  Load(GenerateStatement(options));
  std::map<std::string, int> cases;
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    ++cases[Text(row, col::kCase)];
    EXPECT_TRUE(Text(row, col::kDate).ends_with(".2013")) << Text(row, col::kDate);
  }
  for (const char* kind : {"Umbuchung (ein)", "Umbuchung (aus)", "Kauf", "Verkauf", "ignorieren"}) {
    EXPECT_GT(cases[kind], 10) << kind;
  }
  EXPECT_EQ(cases.size(), 5u);
  // Every booked row passes the default check: the generator writes sound rows.
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    if (dlg->IsRowActive(row)) {
      EXPECT_NE(Text(row, col::kOk), "?") << row;
    }
  }
  EXPECT_EQ(GenerateStatement(options), GenerateStatement(options));
}

// The demo's statement must post at once: without quotes only the names change.
TEST_F(ReadStatementFileTest, GeneratedStatementWithoutQuotesInNames) {
  StatementOptions options;
  options.rows = 300;
  Load(GenerateStatement(options));
  auto texts = [this] {
    std::vector<std::string> all;
    for (int row = 0; row < Table().GetItemCount(); ++row) all.push_back(Text(row, col::kText));
    return all;
  };
  const std::vector<std::string> withQuotes = texts();
  options.quotesInNames = false;
  ChooseStatement(GenerateStatement(options));
  const std::vector<std::string> withoutQuotes = texts();
  ASSERT_EQ(withoutQuotes.size(), withQuotes.size());
  int changed = 0;
  for (std::size_t row = 0; row < withQuotes.size(); ++row) {
    EXPECT_EQ(withoutQuotes[row].find('"'), std::string::npos) << withoutQuotes[row];
    if (withQuotes[row] != withoutQuotes[row]) {
      ++changed;
      std::string unquoted = withQuotes[row];
      std::erase(unquoted, '"');
      EXPECT_EQ(withoutQuotes[row], unquoted);
    }
  }
  EXPECT_GT(changed, 0);
}

// The table holds every field in one buffer; reads stay within the row they name.
TEST(StatementTableTest, FieldsStayInTheirRows) {
  StatementTable table = {{"Datum", "Brutto"}, {}, {"01.01.2012"}, {"", "5", "extra"}};
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table.FieldCount(1), 0u);
  EXPECT_EQ(table.Field(1, 0), "");  // a blank line reads nothing of the next row
  EXPECT_EQ(table.Field(2, 0), "01.01.2012");
  EXPECT_EQ(table.Field(2, 1), "");  // a cut-off row
  EXPECT_EQ(table.Field(3, 0), "");
  EXPECT_EQ(table.Field(3, 2), "extra");
  EXPECT_EQ(table.Field(4, 0), "");  // past the last row
  EXPECT_EQ(table.Row(0), (CMyStringArray{"Datum", "Brutto"}));
  EXPECT_TRUE(table.Row(9).empty());
  // Equal rows are equal tables; the same fields cut differently are not.
  EXPECT_EQ(table, (StatementTable{{"Datum", "Brutto"}, {}, {"01.01.2012"}, {"", "5", "extra"}}));
  EXPECT_NE(table, (StatementTable{{"Datum", "Brutto"}, {"01.01.2012"}, {}, {"", "5", "extra"}}));
  EXPECT_NE(table, (StatementTable{{"DatumBrutto"}, {}, {"01.01.2012"}, {"", "5", "extra"}}));
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Field(0, 0), "");
}

}  // namespace
