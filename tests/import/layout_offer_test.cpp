// One settings folder for every known layout: the statement's layout supplies its columns where
// the file holds a preset's. A statement that still lacks a column the user's own settings name
// brings the one question that offers the layout's settings; what "Ja" writes and keeps, and what
// "Nein" leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "ImportFixture.h"
#include "import/ExportLayouts.h"
#include "import/ImportColumns.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

std::string Monthly() {
  return ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-monatsauszug-2025-01.csv");
}

class LayoutOfferTest : public ImportFixture {
 protected:
  std::string SettingsBytes() { return ReadBytes(dlg->Settings().Path()); }
  int Questions() const {
    int count = 0;
    for (const auto& message : screen.messages) count += message.buttons == MsgButtons::YesNo;
    return count;
  }
};

TEST_F(LayoutOfferTest, YesWritesThePresetLineByLineAndKeepsTheReplacedValues) {
  Attach();
  // A hand edit the preset does not touch, and one it replaces.
  SetSetting(settings::kSplitRevenueText, "Umsatzerlöse");
  SetSetting(settings::kCaseSale, "Status|Abgeschlossen|Art|Website");
  const std::string before = SettingsBytes();
  screen.answers.push_back(MsgAnswer::Yes);
  ChooseStatement(Monthly());

  ASSERT_EQ(Questions(), 1);
  // The user's own case patterns name the old layout's type column.
  EXPECT_NE(screen.messages[0].text.find("die Spalte 'Art'"), std::string::npos)
      << screen.messages[0].text;
  EXPECT_NE(screen.messages[0].text.find("PayPal-Monatsauszug"), std::string::npos);
  // Every preset value is in the file now, read as the fill read it.
  const UserSettings now = dlg->Settings().ReadUserSettings();
  EXPECT_EQ(now.feeColumn, "Entgelt");
  EXPECT_TRUE(now.extendedCasePatterns);
  EXPECT_EQ(now.splitRevenueText, "Umsatzerlöse");
  // Lines the preset does not name stay byte for byte and in their order; its own replace theirs
  // in place, and the one the file lacked comes at the end of the section.
  const std::vector<PresetLine> preset = LayoutPreset(ExportLayout::Monthly);
  auto linesNotInPreset = [&preset](const std::string& bytes) {
    std::vector<std::string> kept;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
      const bool named = std::any_of(preset.begin(), preset.end(), [&line](const PresetLine& p) {
        return line.starts_with(std::string(p.first) + "=");
      });
      if (!named) kept.push_back(line);
    }
    return kept;
  };
  const std::string after = SettingsBytes();
  EXPECT_EQ(linesNotInPreset(after), linesNotInPreset(before));
  EXPECT_NE(after.find("\nPaypaldatei Gebührenspalte=Entgelt\n"), std::string::npos);
  EXPECT_LT(after.find("Paypaldatei Gebührenspalte=Entgelt"),
            after.find("Buchungstext Split-Erlöse=Umsatzerlöse"));
  EXPECT_TRUE(after.ends_with("Fallerkennung erweiterte Muster=ja\n")) << after;
  // The values it replaced, beside it.
  const IniFile backup = IniFile::Load(dlg->Settings().BackupPath());
  EXPECT_EQ(backup.Get(settings::kUserSection, settings::kCaseSale),
            "Status|Abgeschlossen|Art|Website");
  EXPECT_EQ(backup.Get(settings::kUserSection, settings::kFeeColumn), "Gebühr");
  EXPECT_EQ(backup.Get(settings::kUserSection, settings::kSplitRevenueText), std::nullopt);
  // The switch was not in the file: nothing of it to keep.
  EXPECT_EQ(backup.Get(settings::kUserSection, settings::kExtendedCasePatterns), std::nullopt);
  // And the table was filled with them: the first row is a transfer in.
  EXPECT_EQ(Text(0, col::kCase), "Umbuchung (ein)");

  // Loaded again, the statement has every column: no second question.
  ChooseStatement(Monthly());
  EXPECT_EQ(Questions(), 1);
}

// The first-start settings, or one layout's preset, read each known layout as it is: no question,
// no write, and the rows are told apart by the statement's own type column.
TEST_F(LayoutOfferTest, OneSettingsFolderReadsEveryKnownLayoutWithoutAQuestion) {
  Attach();
  const std::string activity =
      ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-aktivitaeten-2025-01.csv");
  const std::string monthly = Monthly();
  const std::string classic = Utf8File(
      std::string(kHeader) + "01.01.2012,N,Einzahlungen,Abgeschlossen,\"5,00\",\"0,00\",T\n");
  for (const bool afterPreset : {false, true}) {
    SCOPED_TRACE(afterPreset ? "the monthly preset in the file" : "the first-start settings");
    if (afterPreset) {
      for (const PresetLine& line : LayoutPreset(ExportLayout::Monthly))
        SetSetting(line.first, line.second);
    }
    const std::string before = SettingsBytes();
    for (const std::string* statement : {&activity, &monthly, &classic, &activity}) {
      ChooseStatement(*statement);
      EXPECT_EQ(Text(0, col::kCase), "Umbuchung (ein)");
    }
    EXPECT_EQ(Questions(), 0);
    EXPECT_TRUE(screen.messages.empty()) << screen.messages.front().text;
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_FALSE(fs::exists(dlg->Settings().BackupPath()));
  }
}

// The user's own choices stay: an own booking-text list is kept for every layout, and a fee
// column of the user's own that the statement lacks is asked about.
TEST_F(LayoutOfferTest, TheUsersOwnSettingsStayForEveryLayout) {
  Attach();
  SetSetting(settings::kBookingTextColumns, "Name|Transaktionscode");
  ChooseStatement(Monthly());
  EXPECT_EQ(Questions(), 0);
  EXPECT_EQ(Text(0, col::kCase), "Umbuchung (ein)");
  const std::string firstText = Text(0, col::kText);
  EXPECT_EQ(firstText.find("Bankgutschrift"), std::string::npos) << firstText;

  SetSetting(settings::kFeeColumn, "Gebühren");
  screen.answers.push_back(MsgAnswer::No);
  ChooseStatement(Monthly());
  ASSERT_EQ(Questions(), 1);
  EXPECT_NE(screen.messages[0].text.find("die Spalte 'Gebühren'"), std::string::npos)
      << screen.messages[0].text;
}

// A second preset never replaces the backup of the first: it holds the values from before any.
TEST_F(LayoutOfferTest, TheBackupKeepsTheValuesFromBeforeTheFirstPreset) {
  Attach();
  SetSetting(settings::kFeeColumn, "Meine Gebühr");
  screen.answers.push_back(MsgAnswer::Yes);
  ChooseStatement(Monthly());
  ASSERT_EQ(Questions(), 1);
  const std::string firstBackup = ReadBytes(dlg->Settings().BackupPath());
  EXPECT_NE(firstBackup.find("=Meine Gebühr\n"), std::string::npos) << firstBackup;

  SetSetting(settings::kFeeColumn, "Noch eine Gebühr");
  screen.answers.push_back(MsgAnswer::Yes);
  ChooseStatement(ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "paypal-aktivitaeten-2025-01.csv"));
  ASSERT_EQ(Questions(), 2);
  EXPECT_EQ(dlg->Settings().ReadUserSettings().feeColumn, "Gebühr");
  EXPECT_EQ(ReadBytes(dlg->Settings().BackupPath()), firstBackup);
}

TEST_F(LayoutOfferTest, NoChangesNothingAndTheMissingPatternColumnsAreSaidOnce) {
  Attach();
  // Case patterns of the user's own, which name the old layout's columns.
  SetSetting(settings::kCaseSale, "Status|Abgeschlossen|Art|Website");
  const std::string before = SettingsBytes();
  screen.answers.push_back(MsgAnswer::No);
  ChooseStatement(Monthly());
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_FALSE(fs::exists(dlg->Settings().BackupPath()));
  // The default patterns name "Art" and "Status", which the monthly statement lacks.
  int reports = 0;
  for (const auto& message : screen.messages) {
    if (message.text.find("Die Fallerkennung in den Einstellungen nennt die Spalten 'Art', "
                          "'Status'") == 0) {
      ++reports;
    }
  }
  EXPECT_EQ(reports, 1);
  for (int row = 0; row < Table().GetItemCount(); ++row) {
    EXPECT_EQ(Text(row, col::kCase), "ignorieren") << row;
  }
}

TEST_F(LayoutOfferTest, NoQuestionForAStatementOfNoKnownLayoutOrWithEveryColumn) {
  Attach();
  // The old layout with the first-start settings: everything is there.
  ChooseStatement(Utf8File(std::string(kHeader) +
                           "01.01.2012,N,Zahlung gesendet,Abgeschlossen,\"-1,00\",\"0,00\",T\n"));
  // Columns missing, but no layout it could be.
  ChooseStatement(Utf8File("Datum,Betrag,Gebühr\n01.01.2012,\"1,00\",\"0,00\"\n"));
  EXPECT_EQ(Questions(), 0);
}

}  // namespace
