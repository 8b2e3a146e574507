// Today's German export (UTF-8 with the byte-order mark, "Typ" for the type, a currency column,
// the new address columns) read with the ready settings block that the user guide prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "import/ImportColumns.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

fs::path DocsFolder() {
  return fs::path(BRISOLUX_TEST_DATA).parent_path().parent_path() / "docs";
}

// The statement and the block live in files of their own: the guide prints the block, and the
// test reads the very same file.
class TodaysExportTest : public ImportFixture {
 protected:
  void ExpectEveryRowsCaseAndAccounts();
  void LoadWithTheReadyBlock() {
    ASSERT_TRUE(
        WriteBytes(dlg->Settings().Path(), ReadBytes(DocsFolder() / "paypal-export-heute.ini")));
    Load(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-export-heute.csv"));
  }
};

void TodaysExportTest::ExpectEveryRowsCaseAndAccounts() {
  struct Row {
    const char* why;
    std::vector<std::string> cells;  // Ok? .. Gebühren, then the booking text
  };
  const Row expected[] = {
      {"website sale with a fee",
       {">02", "", "Verkauf", "1210", "8400", "4970", "02.12.2026", "49,90", "-1,29",
        "Website-Zahlung Jürgen Müller 1AB01 "}},
      {"payment received, grouped thousands",
       {">02", "", "Verkauf", "1210", "8400", "4970", "03.12.2026", "1.120,00", "-21,63",
        "Zahlung erhalten Anna Weiß 1AB02 "}},
      {"mobile payment",
       {">01", "", "Kauf", "3400", "1210", "", "04.12.2026", "-15,00", "",
        "Handyzahlung Telefonanbieter 1AB03 "}},
      {"express checkout payment",
       {">01", "", "Kauf", "3400", "1210", "", "05.12.2026", "-89,99", "",
        "PayPal Express-Zahlung Elektro Fuchs 1AB04 "}},
      {"subscription",
       {">01", "", "Kauf", "3400", "1210", "", "06.12.2026", "-9,99", "",
        "Abonnementzahlung Cloud Speicher 1AB05 "}},
      {"withdrawal to the bank",
       {">", "", "Umbuchung (aus)", "1360", "1210", "", "07.12.2026", "-500,00", "",
        "Allgemeine Abbuchung  1AB06 "}},
      {"deposit from the bank",
       {">", "", "Umbuchung (ein)", "1210", "1360", "", "08.12.2026", "200,00", "",
        "Bankgutschrift auf PayPal-Konto  1AB07 "}},
      {"purchase in US dollars: booked at what its conversion cost in euros",
       {">01", "", "Kauf", "3400", "1210", "", "09.12.2026", "-23,10", "",
        "Website-Zahlung Lamp Store Inc. 1AB08 "}},
      {"the euro side of its conversion: booked with the purchase",
       {"", "", "ignorieren", "", "", "", "09.12.2026", "-23,10", "",
        "Allgemeine Währungsumrechnung  1AB09 "}},
      {"the dollar side of the conversion",
       {"", "", "ignorieren", "", "", "", "09.12.2026", "25,00", "",
        "Allgemeine Währungsumrechnung  1AB10 "}},
      {"pending sale",
       {"", "", "ignorieren", "", "", "", "10.12.2026", "30,00", "-0,92",
        "Website-Zahlung Paul Schmidt 1AB11 "}},
      {"sale in US dollars: left to the user",
       {"", "", "ignorieren", "", "", "", "11.12.2026", "40,00", "-1,50",
        "Website-Zahlung John Smith 1AB12 "}},
  };
  ASSERT_EQ(Table().GetItemCount(), static_cast<int>(std::size(expected)));
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    const Row& want = expected[row];
    SCOPED_TRACE(want.why);
    for (int column = 0; column < col::kCount; ++column) {
      EXPECT_EQ(Text(row, column), want.cells[static_cast<std::size_t>(column)])
          << "row " << row << ", column " << column;
    }
    EXPECT_EQ(dlg->IsRowActive(row), want.cells[col::kCase] != "ignorieren") << row;
  }
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(TodaysExportTest, EveryRowGetsItsCaseAndAccounts) {
  LoadWithTheReadyBlock();
  ExpectEveryRowsCaseAndAccounts();
}

// The first-start settings, written for the older layout, read the file as the ready block does:
// the recognised layout supplies its columns and patterns, without a question.
TEST_F(TodaysExportTest, TheFirstStartSettingsReadItAsTheReadyBlockDoes) {
  Load(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-export-heute.csv"));
  ExpectEveryRowsCaseAndAccounts();
}

// The guide shows the block as an ini code block; it must be the file, byte for byte, so that a
// user who copies it from the guide gets what the test above checks.
TEST(TodaysExportGuide, PrintsTheReadyBlockExactly) {
  const std::string guide = ReadBytes(DocsFolder() / "benutzerhandbuch.md");
  const std::string block = ReadBytes(DocsFolder() / "paypal-export-heute.ini");
  ASSERT_FALSE(block.empty());
  const std::string fence = "```ini\n";
  const std::size_t start = guide.find(fence + "[Kann von Ihnen");
  ASSERT_NE(start, std::string::npos) << "the guide has no ini block with the user section";
  const std::size_t end = guide.find("```", start + fence.size());
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(guide.substr(start + fence.size(), end - start - fence.size()), block);
}

}  // namespace
