#include "import/ExportLayouts.h"

#include <array>

#include "config/Settings.h"
#include "import/CaseDetector.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"

using namespace settings;

namespace {

// Payments in either direction: a purchase when money leaves, a sale when it comes in. The
// euro side of a currency conversion is what a foreign-currency payment cost or brought.
constexpr std::string_view kPaymentTypes =
    "Website-Zahlung;eBay-Auktionszahlung;PayPal Express-Zahlung;Allgemeine Zahlung;"
    "Handyzahlung;Zahlung erhalten;Zahlung im Einzugsverfahren mit Zahlungsrechnung;"
    "Abonnementzahlung;Allgemeine Währungsumrechnung";
// Money between the bank or the card and PayPal, and the reversals of such moves.
constexpr std::string_view kTransferInTypes =
    "Bankgutschrift auf PayPal-Konto;Allgemeine Gutschrift auf Kreditkarte;"
    "Überweisung als Zahlungsquelle;Rückbuchung von ACH-Abbuchung";
constexpr std::string_view kTransferOutTypes =
    "Allgemeine Abbuchung;Von Nutzer eingeleitete Abbuchung;Rückbuchung von ACH-Gutschrift";
constexpr std::string_view kRefundType = "Rückzahlung";

// The case patterns of a layout whose type sits in typeColumn, as settings lines; done: the pairs
// every booked row must also meet (completed, in euros).
std::vector<PresetLine> CasePatternLines(std::string_view typeColumn, std::string_view done) {
  const std::string type = std::string(typeColumn) + "|=";
  const std::string tail = std::string(done);
  return {
      {kCaseTransferIn, type + std::string(kTransferInTypes) + tail},
      {kCaseTransferOut, type + std::string(kTransferOutTypes) + tail},
      // A purchase, or a refund of one received back.
      {kCasePurchase, type + std::string(kPaymentTypes) + tail + "|oder|" + type +
                          std::string(kRefundType) + "|(Brutto)|plus" + tail},
      // A sale with or without a fee, or one refunded to the buyer.
      {kCaseSale, type + std::string(kPaymentTypes) + "|(Gebühr)|beliebig" + tail + "|oder|" +
                      type + std::string(kRefundType) + "|(Brutto)|minus|(Gebühr)|beliebig" + tail},
  };
}

std::vector<PresetLine> ExtendedPreset(std::string_view typeColumn, std::string_view feeColumn,
                                       std::string_view done, std::string_view debtorMap) {
  std::vector<PresetLine> lines = {
      {kDateColumn, "Datum"},
      {kGrossColumn, "Brutto"},
      {kFeeColumn, std::string(feeColumn)},
      {kBookingTextColumns, std::string(typeColumn) + "|Name|Transaktionscode"},
      {kExtendedCasePatterns, std::string(kExtendedCasePatternsOn)},
  };
  for (PresetLine& line : CasePatternLines(typeColumn, done)) lines.push_back(std::move(line));
  lines.emplace_back(kDebtorFieldMap, std::string(debtorMap));
  return lines;
}

std::vector<PresetLine> ClassicPreset() {
  return {
      {kDateColumn, std::string(kDefaultDateColumn)},
      {kGrossColumn, std::string(kDefaultGrossColumn)},
      {kFeeColumn, std::string(kDefaultFeeColumn)},
      {kBookingTextColumns, std::string(kDefaultBookingTextColumns)},
      {kExtendedCasePatterns, std::string(kDefaultExtendedCasePatterns)},
      {kCaseTransferIn, std::string(kDefaultCaseTransferIn)},
      {kCaseTransferOut, std::string(kDefaultCaseTransferOut)},
      {kCasePurchase, std::string(kDefaultCasePurchase)},
      {kCaseSale, std::string(kDefaultCaseSale)},
      {kDebtorFieldMap, std::string(kDefaultDebtorFieldMap)},
  };
}

bool HasAll(const StatementTable& statement, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (!FindStatementColumn(statement, name)) return false;
  }
  return true;
}

}  // namespace

ExportLayout RecognizeLayout(const StatementTable& statement) {
  const bool amounts = HasAll(statement, {"Datum", "Brutto", "Name", "Transaktionscode"});
  if (!amounts) return ExportLayout::Unknown;
  if (HasAll(statement, {"Typ", "Status", "Währung", "Gebühr"})) return ExportLayout::Activity;
  if (HasAll(statement, {"Beschreibung", "Währung", "Entgelt"}) &&
      !FindStatementColumn(statement, "Status")) {
    return ExportLayout::Monthly;
  }
  if (HasAll(statement, {"Art", "Status", "Gebühr"})) return ExportLayout::Classic;
  return ExportLayout::Unknown;
}

std::string_view LayoutName(ExportLayout layout) {
  switch (layout) {
    case ExportLayout::Classic:
      return "PayPal-Export mit der Spalte 'Art'";
    case ExportLayout::Activity:
      return "PayPal-Aktivitätendownload";
    case ExportLayout::Monthly:
      return "PayPal-Monatsauszug";
    case ExportLayout::Unknown:
      break;
  }
  return {};
}

std::vector<PresetLine> LayoutPreset(ExportLayout layout) {
  switch (layout) {
    case ExportLayout::Classic:
      return ClassicPreset();
    case ExportLayout::Activity:
      return ExtendedPreset("Typ", "Gebühr", "|Status|=Abgeschlossen|Währung|=EUR",
                            "Bezeichnung|Name|E-Mail|Absender E-Mail-Adresse|Name|Name|Firma|Name|"
                            "Zusatz|Adresszusatz|PLZ|PLZ|Stadt|Ort|Land|Land|Telefon|Telefon|"
                            "Straße und Hausnummer|Adresszeile 1");
    case ExportLayout::Monthly:
      return ExtendedPreset("Beschreibung", "Entgelt", "|Währung|=EUR",
                            "Bezeichnung|Name|E-Mail|Absender E-Mail-Adresse|Name|Name|Firma|Name");
    case ExportLayout::Unknown:
      break;
  }
  return {};
}

namespace {

constexpr std::array<ExportLayout, 3> kKnownLayouts = {
    ExportLayout::Classic, ExportLayout::Activity, ExportLayout::Monthly};

// A preset as the settings read it.
UserSettings PresetSettings(ExportLayout layout) {
  UserSettings preset;
  for (const auto& [key, value] : LayoutPreset(layout)) {
    if (key == kDateColumn) preset.dateColumn = value;
    if (key == kGrossColumn) preset.grossColumn = value;
    if (key == kFeeColumn) preset.feeColumn = value;
    if (key == kBookingTextColumns) preset.bookingTextColumns = value;
    if (key == kExtendedCasePatterns)
      preset.extendedCasePatterns = value == kExtendedCasePatternsOn;
    for (const CaseListKey& list : kCaseLists) {
      if (key == list.key) preset.caseCriteria[std::string(key)] = value;
    }
    if (key == kDebtorFieldMap) preset.debtorFieldMap = value;
  }
  return preset;
}

// Settings lines that a preset writes and that only mean something together: the case patterns
// are read in the form their switch names.
struct PresetGroup {
  bool (*same)(const UserSettings&, const UserSettings&);
  void (*take)(UserSettings&, const UserSettings&);
};

const std::array<PresetGroup, 6> kPresetGroups = {{
    {[](const UserSettings& a, const UserSettings& b) { return a.dateColumn == b.dateColumn; },
     [](UserSettings& to, const UserSettings& from) { to.dateColumn = from.dateColumn; }},
    {[](const UserSettings& a, const UserSettings& b) { return a.grossColumn == b.grossColumn; },
     [](UserSettings& to, const UserSettings& from) { to.grossColumn = from.grossColumn; }},
    {[](const UserSettings& a, const UserSettings& b) { return a.feeColumn == b.feeColumn; },
     [](UserSettings& to, const UserSettings& from) { to.feeColumn = from.feeColumn; }},
    {[](const UserSettings& a, const UserSettings& b) {
       return a.bookingTextColumns == b.bookingTextColumns;
     },
     [](UserSettings& to, const UserSettings& from) {
       to.bookingTextColumns = from.bookingTextColumns;
     }},
    {[](const UserSettings& a, const UserSettings& b) {
       return a.extendedCasePatterns == b.extendedCasePatterns && a.caseCriteria == b.caseCriteria;
     },
     [](UserSettings& to, const UserSettings& from) {
       to.extendedCasePatterns = from.extendedCasePatterns;
       to.caseCriteria = from.caseCriteria;
     }},
    {[](const UserSettings& a, const UserSettings& b) {
       return a.debtorFieldMap == b.debtorFieldMap;
     },
     [](UserSettings& to, const UserSettings& from) { to.debtorFieldMap = from.debtorFieldMap; }},
}};

}  // namespace

UserSettings SettingsForLayout(UserSettings settings, ExportLayout layout) {
  if (layout == ExportLayout::Unknown) return settings;
  std::array<UserSettings, kKnownLayouts.size()> presets;
  for (std::size_t i = 0; i < kKnownLayouts.size(); ++i)
    presets[i] = PresetSettings(kKnownLayouts[i]);
  const UserSettings target = PresetSettings(layout);
  for (const PresetGroup& group : kPresetGroups) {
    for (const UserSettings& preset : presets) {
      if (group.same(settings, preset)) {
        group.take(settings, target);
        break;
      }
    }
  }
  return settings;
}

std::optional<std::string> MissingSettingsColumn(const StatementTable& statement,
                                                 const UserSettings& settings) {
  std::vector<std::string> named = {settings.dateColumn, settings.grossColumn, settings.feeColumn};
  for (std::string& name : SplitFields(settings.bookingTextColumns, '|')) {
    named.push_back(std::move(name));
  }
  for (const std::string& name : named) {
    if (!FindStatementColumn(statement, name)) return name;
  }
  const CaseDetector detector(settings, statement);
  std::vector<std::string> missing = detector.MissingColumns();
  if (missing.empty()) return std::nullopt;
  return missing.front();
}
