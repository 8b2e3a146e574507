/*
 * Checks how SettingsFile writes and reads an ini file with two sections: one that the user edits,
 * written by WriteDefaultSettings when there is no file yet, and one that SaveSettings writes at
 * exit. Many tests put bytes into the file themselves and compare the whole file afterwards, so
 * order, comments and line ends count too. The same object is used across such changes, which
 * works because reads go to the file again. A missing key gives a default, while a key saved with
 * an empty value stays empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "config/Settings.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The two section names stand here without their brackets; each test adds these where it builds a
// file.
const std::string kUser =
    "Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen "
    "zulässig.)";
const std::string kExit = "Wird beim Beenden gespeichert. (Änderungen haben keine Auswirkung.";

// The whole file a first start writes, byte for byte.
const std::string kDefaultFile =
    "[" + kUser + "]\n" +
    "Paypaldatei Datumsspalte=Datum\n"
    "Paypaldatei Bruttospalte=Brutto\n"
    "Paypaldatei Gebührenspalte=Gebühr\n"
    "Paypaldatei Buchungstextspalten=Art|Name|Transaktionscode\n"
    "Buchungstext Split-Gebühren=Paypal Gebühren\n"
    "Buchungstext Split-Erlöse=Erlöse\n"
    "Fallerkennung Umbuchung (ein): (Brutto plus, Gebühr ist 0,00) "
    "Spalte|Textkennung...=Art|Einzahlungen|Status|Abgeschlossen\n"
    "Fallerkennung Umbuchung (aus): (Brutto minus, Gebühr ist 0,00) "
    "Spalte|Textkennung...=Art|Abbuchung|Status|Abgeschlossen\n"
    "Fallerkennung Kauf: (Brutto minus, Gebühr ist 0,00) "
    "Spalte|Textkennung...=Art|Zahlung|Status|Abgeschlossen\n"
    "Fallerkennung Verkauf: (Brutto plus, Gebühr größer 0,00) "
    "Spalte|Textkennung...=Status|Abgeschlossen\n"
    "Debitorenfeldzuordnung Kontofeld|Paypal-Feld...=Bezeichnung|Name|E-Mail|Von "
    "E-Mail-Adresse|Name|Name|Firma|Name|Zusatz|Adresse Zeile 2/Adresszusatz|PLZ|PLZ|Stadt|"
    "Stadt|Land|Land|Telefon|Telefonnummer der Kontaktperson|Straße und Hausnummer|Adresse\n"
    "Debitorendefaultwerte Kontofeld|Wert...=Ziel in Tagen|14|Mit Abzug|7|Skonto in "
    "%|2,00|Einzug|0\n";

class SettingsTest : public ::testing::Test {
 protected:
  // The order of these members matters: the path is built from the folder, and the settings file
  // from the path.
  TempFolder folder_;
  fs::path path_ = folder_ / "settings.ini";
  SettingsFile settings_{path_};
};

TEST_F(SettingsTest, FirstStartWritesTheTwelveKeysExactly) {
  settings_.WriteDefaultSettings();
  EXPECT_EQ(ReadBytes(path_), kDefaultFile);
}

TEST_F(SettingsTest, SecondStartChangesNothing) {
  settings_.WriteDefaultSettings();
  // One key is left out of twelve, with a changed value. Had the second start completed or reset
  // the file, the comparison of bytes would show it.
  WriteBytes(path_, "[" + kUser + "]\nPaypaldatei Datumsspalte=Tag\n");
  settings_.WriteDefaultSettings();
  EXPECT_EQ(ReadBytes(path_), "[" + kUser + "]\nPaypaldatei Datumsspalte=Tag\n");
  // Whatever the file holds, even nothing, it is not completed.
  WriteBytes(path_, "");
  settings_.WriteDefaultSettings();
  EXPECT_EQ(ReadBytes(path_), "");
}

TEST_F(SettingsTest, FirstStartReadsTheExitDefaults) {
  // The default file holds the user section only, so the values below are the defaults of the
  // reader and do not come from the file.
  settings_.WriteDefaultSettings();
  ExitValues values = settings_.LoadSavedSettings();
  EXPECT_EQ(values.paypalAccount, "1210");
  EXPECT_EQ(values.transitAccount, "1360");
  EXPECT_EQ(values.feeAccount, "4970");
  EXPECT_EQ(values.lastRange, "");
  EXPECT_EQ(values.lastImportFile, "");
}

TEST_F(SettingsTest, FirstSaveAddsTheExitSectionAtTheEnd) {
  settings_.WriteDefaultSettings();
  // The statement has to exist on disk, because LoadSavedSettings returns an empty path for one
  // that is gone.
  fs::path statement = folder_ / "auszug.csv";
  WriteBytes(statement, "Datum\n");
  settings_.SaveSettings({"1200", "", "4980", "RE", statement.string()});
  // The new section follows the old bytes directly, without a blank line between them. An empty
  // account is still written as a key with nothing behind the '=', which is what lets the reader
  // tell it from a missing key.
  EXPECT_EQ(ReadBytes(path_), kDefaultFile + "[" + kExit + "]\n" +
                                  "Paypalkonto=1200\n"
                                  "Geldtransitkonto=\n"
                                  "Gebührenkonto=4980\n"
                                  "Letzter Belegkreis=RE\n"
                                  "Letzte Importdatei=" +
                                  statement.string() + "\n");
  ExitValues values = settings_.LoadSavedSettings();
  EXPECT_EQ(values.paypalAccount, "1200");
  EXPECT_EQ(values.transitAccount, "");  // saved empty, read empty: not the default
  EXPECT_EQ(values.feeAccount, "4980");
  EXPECT_EQ(values.lastRange, "RE");
  EXPECT_EQ(values.lastImportFile, statement.string());

  // A second save replaces the values in place.
  settings_.SaveSettings({"1210", "1360", "4970", " ", ""});
  ExitValues again = settings_.LoadSavedSettings();
  EXPECT_EQ(again.transitAccount, "1360");
  EXPECT_EQ(again.lastRange, "");  // a lone blank reads back trimmed
  // The header still starts right behind the default file, so the second save has neither moved
  // the section nor changed the length of the user section before it.
  EXPECT_EQ(ReadBytes(path_).find("[" + kExit + "]"), kDefaultFile.size());
}

TEST_F(SettingsTest, ExitValuesAreCutTo999Characters) {
  std::string account;
  // This letter takes two bytes in UTF-8, so the value has 2400 bytes. The cut counts characters
  // and leaves 999 of them, or 1998 bytes; a cut after 999 bytes would split a letter in the
  // middle.
  for (int i = 0; i < 1200; ++i) account += "ä";
  WriteBytes(path_,
             "[" + kExit + "]\nPaypalkonto=" + account + "\nLetzter Belegkreis=" + account + "\n");
  ExitValues values = settings_.LoadSavedSettings();
  EXPECT_EQ(values.paypalAccount, account.substr(0, 2 * 999));
  EXPECT_EQ(values.lastRange, account.substr(0, 2 * 999));
}

TEST_F(SettingsTest, ForgetsAStatementFileThatIsGone) {
  // No settings file exists yet at this point. The second half of the test reads a saved value
  // back, which shows that SaveSettings does not need WriteDefaultSettings to run first.
  settings_.SaveSettings({"1210", "1360", "4970", "", (folder_ / "weg.csv").string()});
  EXPECT_EQ(settings_.LoadSavedSettings().lastImportFile, "");
  // A folder counts as existing.
  settings_.SaveSettings({"1210", "1360", "4970", "", folder_.Path()});
  EXPECT_EQ(settings_.LoadSavedSettings().lastImportFile, folder_.Path());
}

TEST_F(SettingsTest, SaveWithoutAFolderIsIgnored) {
  // The parent folder does not exist. Both writes must return without an exception and without
  // creating it, and the reads afterwards fall back to their defaults as for any missing file.
  SettingsFile nowhere(folder_ / "fehlt" / "settings.ini");
  nowhere.WriteDefaultSettings();
  nowhere.SaveSettings({});
  EXPECT_FALSE(fs::exists(nowhere.Path()));
  EXPECT_EQ(nowhere.ReadUserSetting(settings::kDateColumn, "Datum"), "Datum");
  EXPECT_EQ(nowhere.LoadSavedSettings().paypalAccount, "1210");
}

TEST_F(SettingsTest, HandEditedFileKeepsCommentsAndOrder) {
  // The sample is copied into the temporary folder, so that the save further down does not change
  // the shared test data.
  const std::string original = ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "settings-hand-edited.ini");
  WriteBytes(path_, original);
  settings_.WriteDefaultSettings();
  EXPECT_EQ(ReadBytes(path_), original);

  // The expected values differ from the defaults passed in, so they can only come from the file.
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDateColumn, "Datum"), "Buchungsdatum");
  EXPECT_EQ(settings_.ReadUserSetting(settings::kGrossColumn, "Brutto"), "Betrag");
  // A key that the file lacks is not completed: its reader gets its default.
  EXPECT_EQ(settings_.ReadUserSetting(settings::kFeeColumn, "Gebühr"), "Gebühr");
  // The key of the same name in another section is not read.
  EXPECT_EQ(settings_.LoadSavedSettings().feeAccount, "4970");

  // The sample has no exit section, so the save appends one. All the bytes before it have to stay
  // as they were, comments included.
  settings_.SaveSettings({"1", "2", "3", "4", ""});
  EXPECT_EQ(ReadBytes(path_), original + "[" + kExit + "]\n" +
                                  "Paypalkonto=1\nGeldtransitkonto=2\nGebührenkonto=3\n"
                                  "Letzter Belegkreis=4\nLetzte Importdatei=\n");
}

TEST_F(SettingsTest, ReadUserSettingCutsAt999Or9999) {
  // The value is longer than both limits, so each key shows its own cut: 999 characters for an
  // ordinary setting, 9999 for the two debtor lists, which hold many pairs in one line.
  std::string longValue(12000, 'x');
  WriteBytes(path_, "[" + kUser + "]\n" + std::string(settings::kDateColumn) + "=" + longValue +
                        "\n" + std::string(settings::kDebtorFieldMap) + "=" + longValue + "\n" +
                        std::string(settings::kDebtorDefaults) + "=" + longValue + "\n");
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDateColumn, ""), std::string(999, 'x'));
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDebtorFieldMap, ""), std::string(9999, 'x'));
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDebtorDefaults, ""), std::string(9999, 'x'));
  // Reading all settings at once must apply the same limit to each key as the reader for a single
  // key.
  UserSettings user = settings_.ReadUserSettings();
  EXPECT_EQ(user.dateColumn, std::string(999, 'x'));
  EXPECT_EQ(user.debtorFieldMap, std::string(9999, 'x'));
  EXPECT_EQ(user.debtorDefaults, std::string(9999, 'x'));
}

TEST_F(SettingsTest, ReadUserSettingSeesEditsAtOnce) {
  settings_.WriteDefaultSettings();
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDateColumn, "x"), "Datum");
  // The key is now in lower case, with blanks around the '=' and quotes around the value. It must
  // still be found, and the value must come back without blanks and quotes. The same object
  // returned "Datum" just before, so a value kept in memory would fail here.
  WriteBytes(path_, "[" + kUser + "]\npaypaldatei datumsspalte = \"Tag\" \n");
  EXPECT_EQ(settings_.ReadUserSetting(settings::kDateColumn, "x"), "Tag");
  // The rewritten file has lost this key, so the caller's own default comes back and not the value
  // that the first start wrote.
  EXPECT_EQ(settings_.ReadUserSetting(settings::kGrossColumn, "Vorgabe"), "Vorgabe");
}

TEST_F(SettingsTest, ReadUserSettingsFillsEveryKeyWithItsReaderDefault) {
  UserSettings none = settings_.ReadUserSettings();  // no file at all
  EXPECT_EQ(none.dateColumn, "Datum");
  EXPECT_EQ(none.grossColumn, "Brutto");
  EXPECT_EQ(none.feeColumn, "Gebühr");
  EXPECT_EQ(none.bookingTextColumns, "Art|Name|Transaktionscode");
  EXPECT_EQ(none.splitFeeText, "Paypal Gebühren");
  EXPECT_EQ(none.splitRevenueText, "Erlöse");
  using Lists = std::map<std::string, std::string, std::less<>>;
  // Without a file, the case lists do not get the criteria that the default file holds. Each gets
  // a short text of its own without a '|', so a missing key and a default file give different
  // results here, unlike the column names above.
  EXPECT_EQ(none.caseCriteria, (Lists{{std::string(settings::kCaseTransferIn), "UEinNot"},
                                      {std::string(settings::kCaseTransferOut), "UAusNot"},
                                      {std::string(settings::kCasePurchase), "KNot"},
                                      {std::string(settings::kCaseSale), "VNot"}}));
  EXPECT_EQ(none.debtorDefaults, "Ziel in Tagen|14|Mit Abzug|7|Skonto in %|2,00|Einzug|0");

  settings_.WriteDefaultSettings();
  UserSettings written = settings_.ReadUserSettings();
  EXPECT_EQ(
      written.caseCriteria,
      (Lists{{std::string(settings::kCaseTransferIn), "Art|Einzahlungen|Status|Abgeschlossen"},
             {std::string(settings::kCaseTransferOut), "Art|Abbuchung|Status|Abgeschlossen"},
             {std::string(settings::kCasePurchase), "Art|Zahlung|Status|Abgeschlossen"},
             {std::string(settings::kCaseSale), "Status|Abgeschlossen"}}));
  EXPECT_EQ(written.CaseCriteria(settings::kCaseSale), "Status|Abgeschlossen");
  // An unknown name gives an empty text, so a caller needs no check of its own before asking.
  EXPECT_EQ(written.CaseCriteria("Fallerkennung Rückbuchung"), "");  // no such list
  // Each field equals what the single-key reader gives.
  EXPECT_EQ(written.debtorFieldMap,
            settings_.ReadUserSetting(settings::kDebtorFieldMap, "unbenutzt"));
  // The key is in the file, so the default passed here must not come back; if it did, the two
  // sides would differ.
  EXPECT_EQ(written.bookingTextColumns,
            settings_.ReadUserSetting(settings::kBookingTextColumns, "unbenutzt"));
}

}  // namespace
