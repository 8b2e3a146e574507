/*
 * Derives settings from the profiles of the known statement layouts and puts them in place of
 * preset values a user has not changed. PresetOf writes a profile as settings lines, and
 * PresetSettings reads those lines back into a UserSettings and adds what the lines lack.
 * SettingsForLayout compares the user's settings with the result for each known profile, group by
 * group. The comparison is by equal value, so a change in how a preset is written also changes
 * which stored settings count as untouched.
 */
#include "import/ExportLayouts.h"

#include <array>

#include "config/Settings.h"
#include "import/CaseDetector.h"
#include "import/CasePattern.h"
#include "import/StatementLookup.h"
#include "text/Fields.h"

using namespace settings;

namespace {

// The separator depends on the text so far, so an empty first part leaves none, while a later
// empty part does: A, "", B gives A||B.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (!joined.empty()) joined += '|';
    joined += part;
  }
  return joined;
}

// The extended case patterns of a profile, as settings lines. Every booked row must also be
// completed (where the layout has a status) and in the books' currency.
std::vector<PresetLine> ExtendedCasePatterns(const StatementProfile& profile) {
  // A pair that wants the role's field to be value exactly: "|column|=value".
  auto exactly = [&profile](ColumnRole role, std::string_view value) {
    return "|" + Joined({profile.ColumnName(role), "=" + std::string(value)});
  };
  // The text stops after the '=' so that a type text can follow directly: with a column named Typ
  // and the types A;B it becomes Typ|=A;B, which accepts exactly A or exactly B.
  const std::string type = std::string(profile.ColumnName(ColumnRole::Type)) + "|=";
  std::string done;
  if (profile.Has(ColumnRole::Status) && !profile.completedStatus.empty()) {
    done += exactly(ColumnRole::Status, profile.completedStatus);
  }
  if (profile.Has(ColumnRole::Currency))
    done += exactly(ColumnRole::Currency, profile.homeCurrency);
  const CaseTypeNames& types = profile.caseTypes;
  const std::string orType = "|" + std::string(kAlternativeSeparator) + "|" + type;
  const std::string gross = "|" + std::string(kGrossPseudoColumn) + "|";
  const std::string anyFee = "|" + std::string(kFeePseudoColumn) + "|beliebig";
  // Alternatives share no conditions, so done is repeated in each of them. The sign sorts the
  // refunds: plus makes one a purchase, minus a sale. A sale lifts its case's fee condition with
  // "beliebig" in both alternatives, while a purchase keeps the one of its case.
  return {
      {kCaseTransferIn, type + std::string(types.transfersIn) + done},
      {kCaseTransferOut, type + std::string(types.transfersOut) + done},
      // A purchase, or a refund of one received back.
      {kCasePurchase, type + std::string(types.payments) + done + orType +
                          std::string(types.refunds) + gross + "plus" + done},
      // A sale with or without a fee, or one refunded to the buyer.
      {kCaseSale, type + std::string(types.payments) + anyFee + done + orType +
                      std::string(types.refunds) + gross + "minus" + anyFee + done},
  };
}

// The debtor account's fields the preset's map fills, each from the column of a role.
constexpr std::array<std::pair<std::string_view, ColumnRole>, 10> kDebtorFields = {{
    {"Bezeichnung", ColumnRole::Name},
    {"E-Mail", ColumnRole::SenderEmail},
    {"Name", ColumnRole::Name},
    {"Firma", ColumnRole::Name},
    {"Zusatz", ColumnRole::AddressLine2},
    {"PLZ", ColumnRole::PostCode},
    {"Stadt", ColumnRole::City},
    {"Land", ColumnRole::Country},
    {"Telefon", ColumnRole::Phone},
    {"Straße und Hausnummer", ColumnRole::AddressLine1},
}};

// The map of every field whose column the layout has.
std::string DebtorFieldMap(const StatementProfile& profile) {
  std::string map;
  for (const auto& [field, role] : kDebtorFields) {
    // A field is left out together with its column name, so the map stays a row of complete
    // field|column pairs.
    if (!profile.Has(role)) continue;
    if (!map.empty()) map += '|';
    map += Joined({field, profile.ColumnName(role)});
  }
  return map;
}

std::vector<PresetLine> PresetOf(const StatementProfile& profile) {
  std::vector<PresetLine> lines = {
      {kDateColumn, std::string(profile.ColumnName(ColumnRole::Date))},
      {kGrossColumn, std::string(profile.ColumnName(ColumnRole::Gross))},
      {kFeeColumn, std::string(profile.ColumnName(ColumnRole::Fee))},
      {kBookingTextColumns,
       Joined({profile.ColumnName(ColumnRole::Type), profile.ColumnName(ColumnRole::Name),
               profile.ColumnName(ColumnRole::TransactionCode)})},
  };
  // Either form writes the switch and the case lists together, since a list means something else
  // when read in the other form.
  switch (profile.patterns) {
    case PatternPreset::FirstStart:
      lines.insert(lines.end(), {{kExtendedCasePatterns, std::string(kDefaultExtendedCasePatterns)},
                                 {kCaseTransferIn, std::string(kDefaultCaseTransferIn)},
                                 {kCaseTransferOut, std::string(kDefaultCaseTransferOut)},
                                 {kCasePurchase, std::string(kDefaultCasePurchase)},
                                 {kCaseSale, std::string(kDefaultCaseSale)}});
      break;
    case PatternPreset::Extended: {
      lines.emplace_back(kExtendedCasePatterns, std::string(kExtendedCasePatternsOn));
      for (PresetLine& line : ExtendedCasePatterns(profile)) lines.push_back(std::move(line));
      break;
    }
  }
  lines.emplace_back(kDebtorFieldMap, DebtorFieldMap(profile));
  return lines;
}

}  // namespace

ExportLayout RecognizeLayout(const StatementTable& statement) {
  const StatementProfile* profile = RecognizeProfile(statement);
  return profile ? profile->layout : ExportLayout::Unknown;
}

std::string_view LayoutName(ExportLayout layout) {
  // Unknown stands for no profile, so it is answered before ProfileOf is asked.
  if (layout == ExportLayout::Unknown) return {};
  return ProfileOf(layout).name;
}

std::vector<PresetLine> LayoutPreset(ExportLayout layout) {
  if (layout == ExportLayout::Unknown) return {};
  return PresetOf(ProfileOf(layout));
}

namespace {

// A preset as the settings read it, with the lines the profile knows beyond the preset's.
UserSettings PresetSettings(const StatementProfile& profile) {
  // Members that nothing below sets keep the defaults of UserSettings. This works because
  // kPresetGroups compares and copies only members that are set here; a new group needs its value
  // here too.
  UserSettings preset;
  for (const auto& [key, value] : PresetOf(profile)) {
    if (key == kDateColumn) preset.dateColumn = value;
    if (key == kGrossColumn) preset.grossColumn = value;
    if (key == kFeeColumn) preset.feeColumn = value;
    if (key == kBookingTextColumns) preset.bookingTextColumns = value;
    // Any text other than kExtendedCasePatternsOn selects the plain form.
    if (key == kExtendedCasePatterns)
      preset.extendedCasePatterns = value == kExtendedCasePatternsOn;
    for (const CaseListKey& list : kCaseLists) {
      if (key == list.key) preset.caseCriteria[std::string(key)] = value;
    }
    if (key == kDebtorFieldMap) preset.debtorFieldMap = value;
  }
  preset.balanceColumn = profile.ColumnName(ColumnRole::Balance);
  preset.linkColumn = profile.ColumnName(ColumnRole::RelatedCode);
  preset.conversionTypes = profile.linkTypes.conversions;
  preset.releaseTypes = profile.linkTypes.releases;
  preset.reversalTypes = profile.linkTypes.reversals;
  return preset;
}

// Settings lines that a layout supplies and that only mean something together: the case
// patterns are read in the form their switch names.
struct PresetGroup {
  // same tells whether both settings hold equal values for the group; take copies the whole group
  // from the second settings to the first.
  bool (*same)(const UserSettings&, const UserSettings&);
  void (*take)(UserSettings&, const UserSettings&);
};

// The member is a template argument, not a captured value, so the lambdas capture nothing and
// convert to the plain function pointers of PresetGroup.
template <auto member>
constexpr PresetGroup OneLine() {
  return {[](const UserSettings& a, const UserSettings& b) { return a.*member == b.*member; },
          [](UserSettings& to, const UserSettings& from) { to.*member = from.*member; }};
}

// The size must equal the number of entries: a larger one would compile and leave null function
// pointers for SettingsForLayout to call.
constexpr std::array<PresetGroup, 11> kPresetGroups = {{
    OneLine<&UserSettings::dateColumn>(),
    OneLine<&UserSettings::grossColumn>(),
    OneLine<&UserSettings::feeColumn>(),
    OneLine<&UserSettings::bookingTextColumns>(),
    {[](const UserSettings& a, const UserSettings& b) {
       // One changed list or a changed switch makes the whole group the user's own, so his lists
       // are not put under the switch of another form.
       return a.extendedCasePatterns == b.extendedCasePatterns && a.caseCriteria == b.caseCriteria;
     },
     [](UserSettings& to, const UserSettings& from) {
       to.extendedCasePatterns = from.extendedCasePatterns;
       to.caseCriteria = from.caseCriteria;
     }},
    OneLine<&UserSettings::debtorFieldMap>(),
    OneLine<&UserSettings::balanceColumn>(),
    OneLine<&UserSettings::linkColumn>(),
    OneLine<&UserSettings::conversionTypes>(),
    OneLine<&UserSettings::releaseTypes>(),
    OneLine<&UserSettings::reversalTypes>(),
}};

}  // namespace

UserSettings SettingsForLayout(UserSettings settings, ExportLayout layout) {
  if (layout == ExportLayout::Unknown) return settings;
  const std::span<const StatementProfile> profiles = KnownProfiles();
  std::vector<UserSettings> presets;
  presets.reserve(profiles.size());
  for (const StatementProfile& profile : profiles) presets.push_back(PresetSettings(profile));
  const UserSettings target = PresetSettings(ProfileOf(layout));
  // Groups are judged one by one, so the result can mix sources. If the gross column equals some
  // layout's preset and the date column equals none, the gross column becomes the target's and the
  // date column stays.
  for (const PresetGroup& group : kPresetGroups) {
    for (const UserSettings& preset : presets) {
      if (group.same(settings, preset)) {
        group.take(settings, target);
        // One match is enough: the group now holds the target's values, and a further match would
        // copy them again.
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
  // The detector is built just for the column names it collects while parsing the case lists; no
  // row is detected. It comes last because these columns are last in the reported order, and a
  // column missing earlier spares the parsing.
  const CaseDetector detector(settings, statement);
  std::vector<std::string> missing = detector.MissingColumns();
  if (missing.empty()) return std::nullopt;
  return missing.front();
}
