#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "config/IniFile.h"

namespace settings {
inline constexpr std::string_view kUserSection =
    "Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen zulässig.)";
inline constexpr std::string_view kExitSection =
    "Wird beim Beenden gespeichert. (Änderungen haben keine Auswirkung.";

// User section, in the order the defaults are written.
inline constexpr std::string_view kDateColumn = "Paypaldatei Datumsspalte";
inline constexpr std::string_view kGrossColumn = "Paypaldatei Bruttospalte";
inline constexpr std::string_view kFeeColumn = "Paypaldatei Gebührenspalte";
inline constexpr std::string_view kBookingTextColumns = "Paypaldatei Buchungstextspalten";
inline constexpr std::string_view kSplitFeeText = "Buchungstext Split-Gebühren";
inline constexpr std::string_view kSplitRevenueText = "Buchungstext Split-Erlöse";
inline constexpr std::string_view kCaseTransferIn =
    "Fallerkennung Umbuchung (ein): (Brutto plus, Gebühr ist 0,00) Spalte|Textkennung...";
inline constexpr std::string_view kCaseTransferOut =
    "Fallerkennung Umbuchung (aus): (Brutto minus, Gebühr ist 0,00) Spalte|Textkennung...";
inline constexpr std::string_view kCasePurchase =
    "Fallerkennung Kauf: (Brutto minus, Gebühr ist 0,00) Spalte|Textkennung...";
inline constexpr std::string_view kCaseSale =
    "Fallerkennung Verkauf: (Brutto plus, Gebühr größer 0,00) Spalte|Textkennung...";
inline constexpr std::string_view kDebtorFieldMap =
    "Debitorenfeldzuordnung Kontofeld|Paypal-Feld...";
inline constexpr std::string_view kDebtorDefaults = "Debitorendefaultwerte Kontofeld|Wert...";
// Read with its default when missing; the defaults written into a new file do not name it.
inline constexpr std::string_view kBalanceColumn = "Paypaldatei Guthabenspalte";
inline constexpr std::string_view kDefaultBalanceColumn = "Guthaben";
// "ja" reads the four case-detection lists in the extended form (import/CasePattern.h); any other
// value, or none, in the plain form every earlier settings file was written for.
inline constexpr std::string_view kExtendedCasePatterns = "Fallerkennung erweiterte Muster";
inline constexpr std::string_view kDefaultExtendedCasePatterns = "nein";
inline constexpr std::string_view kExtendedCasePatternsOn = "ja";
// The rows of one PayPal event point at each other through this column; read with their defaults
// when missing, like the balance column. The three type lists hold the values of the type column
// ("Typ", "Beschreibung" or "Art"), separated by semicolons.
inline constexpr std::string_view kLinkColumn = "Paypaldatei Verknüpfungsspalte";
inline constexpr std::string_view kDefaultLinkColumn = "Zugehöriger Transaktionscode";
inline constexpr std::string_view kConversionTypes = "Verknüpfte Zeilen Währungsumrechnung";
inline constexpr std::string_view kDefaultConversionTypes = "Allgemeine Währungsumrechnung";
inline constexpr std::string_view kReleaseTypes = "Verknüpfte Zeilen Freigabe";
inline constexpr std::string_view kDefaultReleaseTypes =
    "Rückbuchung allgemeiner Einbehaltung;Zahlungsreserve";
inline constexpr std::string_view kReversalTypes = "Verknüpfte Zeilen Rückbuchung";
inline constexpr std::string_view kDefaultReversalTypes =
    "Rückbuchung von ACH-Abbuchung;Rückbuchung von ACH-Gutschrift";

// Defaults of the readers (keys 1 to 6, 11, 12 as written; 7 to 10 are markers).
inline constexpr std::string_view kDefaultDateColumn = "Datum";
inline constexpr std::string_view kDefaultGrossColumn = "Brutto";
inline constexpr std::string_view kDefaultFeeColumn = "Gebühr";
inline constexpr std::string_view kDefaultBookingTextColumns = "Art|Name|Transaktionscode";
inline constexpr std::string_view kDefaultSplitFeeText = "Paypal Gebühren";
inline constexpr std::string_view kDefaultSplitRevenueText = "Erlöse";
// A case-detection list: its key, and the marker a missing key reads as. A list that is its
// marker, or empty, has no criteria.
struct CaseListKey {
  std::string_view key;
  std::string_view marker;
};
inline constexpr CaseListKey kTransferInList = {kCaseTransferIn, "UEinNot"};
inline constexpr CaseListKey kTransferOutList = {kCaseTransferOut, "UAusNot"};
inline constexpr CaseListKey kPurchaseList = {kCasePurchase, "KNot"};
inline constexpr CaseListKey kSaleList = {kCaseSale, "VNot"};
// Every case-detection list the settings are read with.
inline constexpr std::array kCaseLists = {kTransferInList, kTransferOutList, kPurchaseList,
                                          kSaleList};
// What WriteDefaultSettings writes for keys 7 to 12.
inline constexpr std::string_view kDefaultCaseTransferIn = "Art|Einzahlungen|Status|Abgeschlossen";
inline constexpr std::string_view kDefaultCaseTransferOut = "Art|Abbuchung|Status|Abgeschlossen";
inline constexpr std::string_view kDefaultCasePurchase = "Art|Zahlung|Status|Abgeschlossen";
inline constexpr std::string_view kDefaultCaseSale = "Status|Abgeschlossen";
inline constexpr std::string_view kDefaultDebtorFieldMap =
    "Bezeichnung|Name|E-Mail|Von E-Mail-Adresse|Name|Name|Firma|Name|Zusatz|Adresse Zeile "
    "2/Adresszusatz|PLZ|PLZ|Stadt|Stadt|Land|Land|Telefon|Telefonnummer der "
    "Kontaktperson|Straße und Hausnummer|Adresse";
inline constexpr std::string_view kDefaultDebtorDefaults =
    "Ziel in Tagen|14|Mit Abzug|7|Skonto in %|2,00|Einzug|0";

// Exit section, in the order SaveSettings writes it.
inline constexpr std::string_view kPaypalAccount = "Paypalkonto";
inline constexpr std::string_view kTransitAccount = "Geldtransitkonto";
inline constexpr std::string_view kFeeAccount = "Gebührenkonto";
inline constexpr std::string_view kLastRange = "Letzter Belegkreis";
inline constexpr std::string_view kLastImportFile = "Letzte Importdatei";
}  // namespace settings

// The five values the window shows and saves at exit.
struct ExitValues {
  std::string paypalAccount = "1210";
  std::string transitAccount = "1360";
  std::string feeAccount = "4970";
  std::string lastRange;
  std::string lastImportFile;
};

// The user section read once, for a handler that works on many rows. Field names follow the keys.
struct UserSettings {
  std::string dateColumn, grossColumn, feeColumn, bookingTextColumns;
  std::string splitFeeText, splitRevenueText;
  // The case-detection lists by their keys (settings::kCaseLists); a missing key holds its marker.
  std::map<std::string, std::string, std::less<>> caseCriteria;
  bool extendedCasePatterns = false;  // caseCriteria in the extended form
  std::string debtorFieldMap, debtorDefaults;
  std::string balanceColumn;                                 // PayPal's running balance
  std::string linkColumn;                                    // the code of the row a row belongs to
  std::string conversionTypes, releaseTypes, reversalTypes;  // type lists, ';' between

  // The case-detection list under key; empty when the settings hold none under it.
  std::string_view CaseCriteria(std::string_view key) const;
};

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // Writes the twelve user keys when no file exists; does nothing otherwise, nor through a
  // symbolic link to nothing.
  void WriteDefaultSettings() const;
  // The exit section with its defaults; a remembered statement file that no longer exists is
  // forgotten.
  ExitValues LoadSavedSettings() const;
  // Empty when the five values were written; else why not (TryWriteIniStrings), and the file is
  // as it was. Only a file that reads as a settings file is written (CheckReadable): one that is
  // not text (illegal_byte_sequence), text without the user or the exit section
  // (ConfigFault::ForeignText), a folder or a symbolic link to nothing (ConfigFault::DanglingLink)
  // is kept as it is. A symbolic link to a settings file stays, and its target is replaced.
  std::error_code SaveSettings(const ExitValues& values) const;
  // Whether the file reads as it was meant, followed through a symbolic link: empty when it does,
  // when it is empty or when there is none; else why not, the same reason SaveSettings gives: the
  // system's error of the read, or one of the reasons above.
  std::error_code CheckReadable() const;
  // One user key as the file holds it now, cut to 999 (9999 for the debtor keys) characters.
  std::string ReadUserSetting(std::string_view key, std::string_view fallback) const;
  // Every user key in one read.
  UserSettings ReadUserSettings() const;
  // Writes these user keys, each in place or added at the end of the user section, every other
  // line kept byte for byte. The values they replace are first kept in BackupPath() (the keys
  // the file held, each under its key in the user section), so that the user can take them
  // back; once that file exists it is never written again, so it keeps the values from before
  // the first preset. Empty when written; else why not, with the settings file as it was.
  std::error_code WriteUserSettings(
      const std::vector<std::pair<std::string_view, std::string>>& lines) const;
  // Beside the file: "settings.ini.bak".
  std::filesystem::path BackupPath() const;
  // Deletes the file and writes the twelve user keys anew; false, with nothing changed, when
  // there is no file to delete (a folder in its place counts as none).
  bool ResetToDefaults() const;

 private:
  std::filesystem::path path_;
};
