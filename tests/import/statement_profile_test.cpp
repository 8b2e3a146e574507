// The export layouts as profiles: recognised by their first line, their columns found by role,
// their presets made from them, and one settings folder reading each of them, driven directly
// with statements in memory.
#include "import/StatementProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "config/Settings.h"
#include "import/ExportLayouts.h"
#include "import/ImportContext.h"
#include "import/Reconciliation.h"
#include "import/StatementReader.h"
#include "support/FileBytes.h"
#include "support/PresetBlock.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array kKnownLayouts = {ExportLayout::Classic, ExportLayout::Activity,
                                      ExportLayout::Monthly};

StatementTable Statement(const std::string& text) {
  StatementTable table;
  EXPECT_TRUE(SplitStatementText(text, table));
  return table;
}

// The settings a new settings file holds.
UserSettings FirstStartSettings() {
  const TempFolder folder;
  const SettingsFile file(folder / "settings.ini");
  file.WriteDefaultSettings();
  return file.ReadUserSettings();
}

UserSettings WithPreset(UserSettings settings, ExportLayout layout) {
  for (const auto& [key, value] : LayoutPreset(layout)) {
    if (key == settings::kDateColumn) settings.dateColumn = value;
    if (key == settings::kGrossColumn) settings.grossColumn = value;
    if (key == settings::kFeeColumn) settings.feeColumn = value;
    if (key == settings::kBookingTextColumns) settings.bookingTextColumns = value;
    if (key == settings::kExtendedCasePatterns)
      settings.extendedCasePatterns = value == settings::kExtendedCasePatternsOn;
    for (const settings::CaseListKey& list : settings::kCaseLists) {
      if (key == list.key) settings.caseCriteria[std::string(key)] = value;
    }
    if (key == settings::kDebtorFieldMap) settings.debtorFieldMap = value;
  }
  return settings;
}

TEST(StatementProfiles, RecognisedByTheirColumns) {
  const struct {
    const char* header;
    ExportLayout layout;
  } cases[] = {
      {"Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode", ExportLayout::Classic},
      {"Datum,Name,Typ,Status,Währung,Brutto,Gebühr,Transaktionscode", ExportLayout::Activity},
      {"Datum,Beschreibung,Währung,Brutto,Entgelt,Transaktionscode,Name", ExportLayout::Monthly},
      // Names match without regard to the case of A-Z.
      {"DATUM,name,ART,status,BRUTTO,Gebühr,transaktionscode", ExportLayout::Classic},
      // A monthly statement's columns with a status column is none of the three.
      {"Datum,Beschreibung,Status,Währung,Brutto,Entgelt,Transaktionscode,Name",
       ExportLayout::Unknown},
      {"Datum,Name,Typ,Status,Brutto,Gebühr,Transaktionscode", ExportLayout::Unknown},
      {"Datum,Name,Art,Status,Brutto,Gebühr", ExportLayout::Unknown},
      {"", ExportLayout::Unknown},
  };
  for (const auto& c : cases) {
    const StatementTable table = Statement(std::string(c.header) + "\n");
    EXPECT_EQ(RecognizeLayout(table), c.layout) << c.header;
    const StatementProfile* profile = RecognizeProfile(table);
    EXPECT_EQ(profile ? profile->layout : ExportLayout::Unknown, c.layout) << c.header;
  }
}

// What a new profile must say for recognition, messages and presets to work.
TEST(StatementProfiles, EachNamesItsIdentifyingColumnsAndWhatThePresetNeeds) {
  for (const StatementProfile& profile : KnownProfiles()) {
    SCOPED_TRACE(static_cast<int>(profile.layout));
    EXPECT_EQ(&ProfileOf(profile.layout), &profile);
    EXPECT_FALSE(profile.name.empty());
    EXPECT_FALSE(profile.identifyingRoles.empty());
    for (ColumnRole role : profile.identifyingRoles) EXPECT_TRUE(profile.Has(role));
    for (ColumnRole role : {ColumnRole::Date, ColumnRole::Gross, ColumnRole::Fee, ColumnRole::Type,
                            ColumnRole::Name, ColumnRole::TransactionCode}) {
      EXPECT_TRUE(profile.Has(role)) << static_cast<int>(role);
    }
    // Its own first line is recognised as it.
    std::string header;
    for (const ProfileColumn& column : profile.columns) {
      header += (header.empty() ? "" : ",") + std::string(column.name);
    }
    EXPECT_EQ(RecognizeLayout(Statement(header + "\n")), profile.layout) << header;
  }
  EXPECT_EQ(&ProfileOf(ExportLayout::Unknown), &ProfileOf(ExportLayout::Classic));
}

// A role is read by the recognised layout's name first, then by any known layout's name in the
// order the layouts are recognised: a statement of no known layout finds what any of them calls
// the role.
TEST(StatementColumns, FindEachRoleByTheLayoutsNamesFirst) {
  const struct {
    const char* header;
    ColumnRole role;
    std::optional<std::size_t> column;
  } cases[] = {
      {"Datum,Name,Typ,Status,Währung,Brutto,Gebühr,Transaktionscode", ColumnRole::Type, 2},
      {"Datum,Beschreibung,Währung,Brutto,Entgelt,Transaktionscode,Name", ColumnRole::Type, 1},
      {"Datum,Beschreibung,Währung,Brutto,Entgelt,Transaktionscode,Name", ColumnRole::Fee, 4},
      {"Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode", ColumnRole::Type, 2},
      // A classic statement with a type column of another layout too: its own.
      {"Datum,Name,Typ,Art,Status,Brutto,Gebühr,Transaktionscode", ColumnRole::Type, 3},
      // No known layout: the activity download's name before the monthly's and the classic's.
      {"Datum,Art,Typ,Brutto", ColumnRole::Type, 2},
      {"Datum,Art,Beschreibung,Brutto", ColumnRole::Type, 2},
      {"Datum,Art,Brutto", ColumnRole::Type, 1},
      {"Datum,Zeit,Uhrzeit,Brutto", ColumnRole::Time, 2},
      {"Datum,Zeit,Brutto", ColumnRole::Time, 1},
      // A column only one layout has is found in a statement of another.
      {"Datum,Beschreibung,Währung,Brutto,Entgelt,Transaktionscode,Name,Auswirkung auf Guthaben",
       ColumnRole::BalanceEffect, 7},
      {"Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode", ColumnRole::Currency, std::nullopt},
      {"Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode", ColumnRole::TransactionCode, 6},
      {"", ColumnRole::TransactionCode, std::nullopt},
  };
  for (const auto& c : cases) {
    const StatementColumns columns(Statement(std::string(c.header) + "\n"));
    EXPECT_EQ(columns.Of(c.role), c.column) << c.header << " role " << static_cast<int>(c.role);
  }
}

TEST(StatementColumns, ReadInTheRecognisedLayoutsFormsOrTheClassicOnes) {
  for (const char* header :
       {"Datum,Beschreibung,Währung,Brutto,Entgelt,Transaktionscode,Name", "Datum,Betrag"}) {
    const StatementColumns columns(Statement(std::string(header) + "\n"));
    const StatementProfile& expected =
        ProfileOf(RecognizeLayout(Statement(std::string(header) + "\n")));
    EXPECT_EQ(&columns.Profile(), &expected) << header;
    EXPECT_EQ(columns.Numbers(), expected.numberForm);
    EXPECT_EQ(columns.Dates(), expected.dateForm);
  }
}

// The classic layout is the one the first-start settings were written for: its preset is them.
TEST(StatementProfiles, TheClassicPresetIsTheFirstStartSettings) {
  const TempFolder folder;
  const SettingsFile file(folder / "settings.ini");
  file.WriteDefaultSettings();
  const IniFile written = IniFile::Load(file.Path());
  for (const auto& [key, value] : LayoutPreset(ExportLayout::Classic)) {
    const std::optional<std::string> firstStart = written.Get(settings::kUserSection, key);
    // The switch of the extended form is no line of a new file; it reads as off.
    EXPECT_EQ(firstStart.value_or(std::string(settings::kDefaultExtendedCasePatterns)), value)
        << key;
  }
  const UserSettings first = FirstStartSettings();
  const UserSettings read = SettingsForLayout(first, ExportLayout::Classic);
  EXPECT_EQ(read.dateColumn, first.dateColumn);
  EXPECT_EQ(read.caseCriteria, first.caseCriteria);
  EXPECT_EQ(read.debtorFieldMap, first.debtorFieldMap);
  EXPECT_EQ(read.balanceColumn, first.balanceColumn);
  EXPECT_EQ(read.linkColumn, first.linkColumn);
  EXPECT_EQ(read.conversionTypes, first.conversionTypes);
  EXPECT_EQ(read.releaseTypes, first.releaseTypes);
  EXPECT_EQ(read.reversalTypes, first.reversalTypes);
}

TEST(StatementProfiles, EveryPresetValueFitsTheReadersLimit) {
  for (ExportLayout layout : kKnownLayouts) {
    for (const PresetLine& line : LayoutPreset(layout)) {
      EXPECT_LE(line.second.size(), kValueChars) << line.first;
    }
  }
  EXPECT_TRUE(LayoutPreset(ExportLayout::Unknown).empty());
}

// The guide ships each block as a file for users to copy: it is what the question writes into a
// first-start file (scripts/write-preset-blocks.sh makes it), byte for byte.
TEST(StatementProfiles, TheGuidesBlocksAreThePresetsAsWritten) {
  const fs::path docs = fs::path(BRISOLUX_TEST_DATA).parent_path().parent_path() / "docs";
  const struct {
    const char* file;
    ExportLayout layout;
  } blocks[] = {{"paypal-export-heute.ini", ExportLayout::Activity},
                {"paypal-monatsauszug.ini", ExportLayout::Monthly}};
  for (const auto& block : blocks) {
    const std::string made = PresetBlock(block.layout);
    ASSERT_FALSE(made.empty()) << block.file;
    EXPECT_EQ(ReadBytes(docs / block.file), made) << block.file;
    const IniFile file = IniFile::Parse(made);
    for (const PresetLine& line : LayoutPreset(block.layout)) {
      EXPECT_EQ(file.Get(settings::kUserSection, line.first), line.second) << line.first;
    }
  }
}

// One bank transfer in, one purchase, one sale with a fee and one transfer out, in each layout.
const struct {
  ExportLayout layout;
  const char* text;
} kFourRowStatements[] = {
    {ExportLayout::Classic,
     "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n"
     "01.03.2026,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",A1\n"
     "02.03.2026,Shop,Zahlung gesendet,Abgeschlossen,\"-12,50\",\"0,00\",A2\n"
     "03.03.2026,Jörg,Website-Zahlung,Abgeschlossen,\"40,00\",\"-1,06\",A3\n"
     "04.03.2026,Bank,Abbuchung,Abgeschlossen,\"-50,00\",\"0,00\",A4\n"},
    {ExportLayout::Activity,
     "Datum,Uhrzeit,Name,Typ,Status,Währung,Brutto,Gebühr,Netto,Transaktionscode\n"
     "01.03.2026,10:00:00,Bank,Bankgutschrift auf PayPal-Konto,Abgeschlossen,EUR,\"100,00\","
     "\"0,00\",\"100,00\",A1\n"
     "02.03.2026,10:00:00,Shop,Website-Zahlung,Abgeschlossen,EUR,\"-12,50\",\"0,00\",\"-12,50\","
     "A2\n"
     "03.03.2026,10:00:00,Jörg,Website-Zahlung,Abgeschlossen,EUR,\"40,00\",\"-1,06\",\"38,94\",A3\n"
     "04.03.2026,10:00:00,Bank,Allgemeine Abbuchung,Abgeschlossen,EUR,\"-50,00\",\"0,00\","
     "\"-50,00\",A4\n"},
    {ExportLayout::Monthly,
     "Datum,Uhrzeit,Beschreibung,Währung,Brutto,Entgelt,Netto,Transaktionscode,Name\n"
     "01.03.2026,10:00:00,Bankgutschrift auf PayPal-Konto,EUR,\"100,00\",\"0,00\",\"100,00\",A1,"
     "Bank\n"
     "02.03.2026,10:00:00,Website-Zahlung,EUR,\"-12,50\",\"0,00\",\"-12,50\",A2,Shop\n"
     "03.03.2026,10:00:00,Website-Zahlung,EUR,\"40,00\",\"-1,06\",\"38,94\",A3,Jörg\n"
     "04.03.2026,10:00:00,Allgemeine Abbuchung,EUR,\"-50,00\",\"0,00\",\"-50,00\",A4,Bank\n"},
};

std::vector<CaseKind> CasesRead(const StatementTable& statement, const UserSettings& settings) {
  const ImportContext context(statement, settings, {}, {"1210", "1360", "4970"});
  std::vector<CaseKind> kinds;
  for (int row = 0; row + 1 < static_cast<int>(statement.size()); ++row) {
    kinds.push_back(context.DetectCase(row));
  }
  return kinds;
}

// The first-start settings, or any layout's preset, read each known layout with that layout's
// columns and patterns.
TEST(StatementProfiles, OneSettingsFolderReadsEveryKnownLayout) {
  const std::vector<CaseKind> expected = {CaseKind::TransferIn, CaseKind::Purchase, CaseKind::Sale,
                                          CaseKind::TransferOut};
  const UserSettings first = FirstStartSettings();
  for (ExportLayout preset : {ExportLayout::Unknown, ExportLayout::Classic, ExportLayout::Activity,
                              ExportLayout::Monthly}) {
    SCOPED_TRACE("preset of layout " + std::to_string(static_cast<int>(preset)));
    const UserSettings file = WithPreset(first, preset);
    for (const auto& statement : kFourRowStatements) {
      const StatementTable table = Statement(statement.text);
      ASSERT_EQ(RecognizeLayout(table), statement.layout);
      const UserSettings read = SettingsForLayout(file, statement.layout);
      EXPECT_EQ(CasesRead(table, read), expected) << static_cast<int>(statement.layout);
    }
  }
}

// A settings line the user wrote (a value no layout supplies) stays for every layout; one that
// holds a layout's value takes the statement's layout's.
TEST(StatementProfiles, TheUsersOwnLinesStayTheLayoutsAreSupplied) {
  UserSettings own = WithPreset(FirstStartSettings(), ExportLayout::Activity);
  own.bookingTextColumns = "Name|Transaktionscode";
  own.linkColumn = "Meine Verknüpfung";
  own.releaseTypes = "Freigabe";
  const UserSettings read = SettingsForLayout(own, ExportLayout::Monthly);
  const StatementProfile& monthly = ProfileOf(ExportLayout::Monthly);
  EXPECT_EQ(read.bookingTextColumns, own.bookingTextColumns);
  EXPECT_EQ(read.linkColumn, own.linkColumn);
  EXPECT_EQ(read.releaseTypes, own.releaseTypes);
  EXPECT_EQ(read.feeColumn, monthly.ColumnName(ColumnRole::Fee));
  EXPECT_EQ(read.balanceColumn, monthly.ColumnName(ColumnRole::Balance));
  EXPECT_EQ(read.conversionTypes, monthly.linkTypes.conversions);
  EXPECT_TRUE(read.extendedCasePatterns);
  // Of no known layout, the file is read as it is.
  const UserSettings unknown = SettingsForLayout(own, ExportLayout::Unknown);
  EXPECT_EQ(unknown.feeColumn, own.feeColumn);
  EXPECT_EQ(unknown.caseCriteria, own.caseCriteria);
}

// The columns of time, currency and balance effect are the layout's, whatever the user named.
TEST(StatementProfiles, TheReconciliationReadsItsColumnsByRole) {
  const StatementTable table = Statement(
      "Datum,Zeit,Name,Art,Status,Währung,Brutto,Gebühr,Transaktionscode,Guthaben\n"
      "01.03.2026,10:00:00,Bank,Einzahlungen,Abgeschlossen,EUR,\"100,00\",\"0,00\",A1,\"150,"
      "00\"\n");
  ASSERT_EQ(RecognizeLayout(table), ExportLayout::Classic);
  const BalanceColumns columns = FindBalanceColumns(table, "Guthaben", "Datum", "Brutto", "Gebühr");
  EXPECT_EQ(columns.time, std::optional<std::size_t>(1));
  EXPECT_EQ(columns.currency, std::optional<std::size_t>(5));
  EXPECT_EQ(columns.effect, std::nullopt);
  EXPECT_EQ(columns.balance, std::optional<std::size_t>(9));
  EXPECT_EQ(columns.numbers, ProfileOf(ExportLayout::Classic).numberForm);
  EXPECT_EQ(columns.dates, ProfileOf(ExportLayout::Classic).dateForm);
}

}  // namespace
