// Today's two German layouts, read with their presets, against PayPal's own running balance, in
// both of PayPal's file orders: the books end where PayPal does, and the only rows named are
// those a bookkeeper would name — a hold and its release, a reserve and its release, a payout and
// its reversal, a bank transfer taken back, none of them booked, which cancel out. Memo rows, the
// pending payment and the rows in US dollars are not named. A transfer left out by hand is named,
// and the balance after says by how much.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "import/ExportLayouts.h"
#include "import/ImportColumns.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// The same statement with its data rows in the other order (PayPal offers newest first too).
std::string NewestFirst(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  if (!lines.empty() && !lines.back().ends_with('\n')) lines.back() += "\r\n";
  std::reverse(lines.begin() + 1, lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

struct PresetFile {
  const char* name;
  ExportLayout layout;
  const char* file;
  bool newestFirst;
};

class PresetBalanceTest : public ImportFixture, public ::testing::WithParamInterface<PresetFile> {
 protected:
  void LoadWithPreset(const PresetFile& preset) {
    host.accounts[1210].balanceCents = 0;  // the year's first statement
    Attach();
    for (const PresetLine& line : LayoutPreset(preset.layout)) SetSetting(line.first, line.second);
    const std::string bytes = ReadBytes(fs::path(BRISOLUX_TEST_DATA) / preset.file);
    ChooseStatement(preset.newestFirst ? NewestFirst(bytes) : bytes);
  }

  // The booking text's last word: the transaction code (the text may end in a blank).
  std::string CodeOf(int row) {
    std::string text = Text(row, col::kText);
    text.erase(text.find_last_not_of(' ') + 1);
    return text.substr(text.rfind(' ') + 1);
  }

  // The row with this transaction code and gross (a payout and its reversal share a code).
  int RowOf(const std::string& code, const std::string& gross) {
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      if (CodeOf(row) == code && Text(row, col::kGross) == gross) return row;
    }
    ADD_FAILURE() << "no row " << code << " " << gross;
    return 0;
  }

  // Every row whose "Brutto" tool tip explains a difference, by code and gross, with its text.
  std::map<std::string, std::string> NamedRows() {
    std::map<std::string, std::string> named;
    for (int row = 0; row < Table().GetItemCount(); ++row) {
      const std::string tip = Tip(row, col::kGross);
      if (tip.empty()) continue;
      named[CodeOf(row) + " " + Text(row, col::kGross)] = tip;
    }
    return named;
  }

  std::string GapText(const std::string& code, const std::string& gross) {
    return "Zeile " + std::to_string(RowOf(code, gross) + 1) + ": bewegt das Paypal-Guthaben um " +
           gross + ", wird aber nicht gebucht.";
  }
};

TEST_P(PresetBalanceTest, TheBooksEndWherePaypalDoesAndOnlyCancellingRowsAreNamed) {
  LoadWithPreset(GetParam());
  EXPECT_EQ(fields.balanceBefore, "0,00");
  EXPECT_EQ(fields.paypalBefore, (PaypalBalanceField{"0,00", ""}));
  EXPECT_EQ(fields.balanceAfter, "396,85");
  EXPECT_EQ(fields.paypalAfter, (PaypalBalanceField{"396,85", ""}));
  const std::map<std::string, std::string> expected = {
      {"5KA16 -30,00", GapText("5KA16", "-30,00")},    // the hold...
      {"5KA17 30,00", GapText("5KA17", "30,00")},      // ...and its release
      {"5KA27 -10,00", GapText("5KA27", "-10,00")},    // the reserve...
      {"5KA28 10,00", GapText("5KA28", "10,00")},      // ...and its release
      {"5KA10 100,00", GapText("5KA10", "100,00")},    // money from the bank...
      {"5KA21 -100,00", GapText("5KA21", "-100,00")},  // ...taken back
      {"5KA20 -50,00", GapText("5KA20", "-50,00")},    // a payout...
      {"5KA20 50,00", GapText("5KA20", "50,00")},      // ...and its reversal
  };
  EXPECT_EQ(NamedRows(), expected);
  EXPECT_EQ(screen.Texts(), std::vector<std::string>{});
}

TEST_P(PresetBalanceTest, ATransferLeftOutByHandIsNamedWithItsAmount) {
  LoadWithPreset(GetParam());
  ClickActive(RowOf("5KA19", "-200,00"));
  EXPECT_EQ(fields.balanceAfter, "596,85");
  EXPECT_EQ(fields.paypalAfter.text, "396,85");
  EXPECT_EQ(fields.paypalAfter.differs,
            "Nach dem Import weicht das Paypal-Konto um 200,00 vom Paypal-Guthaben ab. 9 Zeilen "
            "erklären 200,00 davon.");
  const std::map<std::string, std::string> named = NamedRows();
  EXPECT_EQ(named.size(), 9u);
  ASSERT_TRUE(named.contains("5KA19 -200,00"));
  EXPECT_EQ(named.at("5KA19 -200,00"), GapText("5KA19", "-200,00"));
  EXPECT_EQ(screen.Texts(), std::vector<std::string>{});  // a click brings no message
}

INSTANTIATE_TEST_SUITE_P(Layouts, PresetBalanceTest,
                         ::testing::Values(PresetFile{"ActivityOldestFirst", ExportLayout::Activity,
                                                      "paypal-aktivitaeten-2025-01.csv", false},
                                           PresetFile{"ActivityNewestFirst", ExportLayout::Activity,
                                                      "paypal-aktivitaeten-2025-01.csv", true},
                                           PresetFile{"MonthlyOldestFirst", ExportLayout::Monthly,
                                                      "paypal-monatsauszug-2025-01.csv", false},
                                           PresetFile{"MonthlyNewestFirst", ExportLayout::Monthly,
                                                      "paypal-monatsauszug-2025-01.csv", true}),
                         [](const ::testing::TestParamInfo<PresetFile>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
