/*
 * Describes three PayPal export layouts as constant data and works out which of them a statement
 * has and where its columns stand. Each profile ties column roles to header names and refers to
 * the arrays defined before it. RecognizeProfile takes the first profile whose identifying names
 * are all in the header and whose lacking names are all absent. StatementColumns does this once,
 * then looks up each role under the recognised profile's names and, where that finds nothing,
 * under those of the profiles in table order.
 */
#include "import/StatementProfile.h"

#include <algorithm>

#include "import/StatementLookup.h"

namespace {

using enum ColumnRole;

// Payments in either direction: a purchase when money leaves, a sale when it comes in. The
// euro side of a currency conversion is what a foreign-currency payment cost or brought.
constexpr CaseTypeNames kGermanCaseTypes = {
    // Money between the bank or the card and PayPal, and the reversals of such moves.
    .transfersIn =
        "Bankgutschrift auf PayPal-Konto;Allgemeine Gutschrift auf Kreditkarte;"
        "Überweisung als Zahlungsquelle;Rückbuchung von ACH-Abbuchung",
    .transfersOut =
        "Allgemeine Abbuchung;Von Nutzer eingeleitete Abbuchung;Rückbuchung von ACH-Gutschrift",
    .payments =
        "Website-Zahlung;eBay-Auktionszahlung;PayPal Express-Zahlung;Allgemeine Zahlung;"
        "Handyzahlung;Zahlung erhalten;Zahlung im Einzugsverfahren mit Zahlungsrechnung;"
        "Abonnementzahlung;Allgemeine Währungsumrechnung",
    .refunds = "Rückzahlung",
};

// These overlap with kGermanCaseTypes: the conversion type is also a payment there, and the two
// reversals are a transfer in and a transfer out. A type whose wording changes must be changed in
// both. The two release types are in none of the case lists.
constexpr LinkTypeNames kGermanLinkTypes = {
    .conversions = "Allgemeine Währungsumrechnung",
    .releases = "Rückbuchung allgemeiner Einbehaltung;Zahlungsreserve",
    .reversals = "Rückbuchung von ACH-Abbuchung;Rückbuchung von ACH-Gutschrift",
};

constexpr std::string_view kCompleted = "Abgeschlossen";
constexpr std::string_view kEuro = "EUR";

// The profile only refers to this array, so it must keep static storage, as must the other column
// and identity arrays.
constexpr std::array kClassicColumns = {
    ProfileColumn{Date, "Datum"},
    ProfileColumn{Time, "Zeit"},
    ProfileColumn{TimeZone, "Zeitzone"},
    ProfileColumn{Name, "Name"},
    ProfileColumn{Type, "Art"},
    ProfileColumn{Status, "Status"},
    ProfileColumn{Currency, "Währung"},
    ProfileColumn{Gross, "Brutto"},
    ProfileColumn{Fee, "Gebühr"},
    ProfileColumn{Net, "Netto"},
    ProfileColumn{SenderEmail, "Von E-Mail-Adresse"},
    ProfileColumn{TransactionCode, "Transaktionscode"},
    ProfileColumn{RelatedCode, "Zugehöriger Transaktionscode"},
    ProfileColumn{Balance, "Guthaben"},
    ProfileColumn{AddressLine1, "Adresse"},
    ProfileColumn{AddressLine2, "Adresse Zeile 2/Adresszusatz"},
    ProfileColumn{City, "Stadt"},
    ProfileColumn{PostCode, "PLZ"},
    ProfileColumn{Country, "Land"},
    ProfileColumn{Phone, "Telefonnummer der Kontaktperson"},
};
// Each role here needs an entry in the column array: a role without a name makes IsOfProfile fail
// for every statement. Currency is not asked for, so a header without "Währung" can still be
// recognised as this layout.
constexpr std::array kClassicIdentity = {Date, Gross, Name, TransactionCode, Type, Status, Fee};

// Besides other names, such as "Uhrzeit" for "Zeit" and "Typ" for "Art", this layout has State and
// BalanceEffect, which the other two do not name.
constexpr std::array kActivityColumns = {
    ProfileColumn{Date, "Datum"},
    ProfileColumn{Time, "Uhrzeit"},
    ProfileColumn{TimeZone, "Zeitzone"},
    ProfileColumn{Name, "Name"},
    ProfileColumn{Type, "Typ"},
    ProfileColumn{Status, "Status"},
    ProfileColumn{Currency, "Währung"},
    ProfileColumn{Gross, "Brutto"},
    ProfileColumn{Fee, "Gebühr"},
    ProfileColumn{Net, "Netto"},
    ProfileColumn{SenderEmail, "Absender E-Mail-Adresse"},
    ProfileColumn{TransactionCode, "Transaktionscode"},
    ProfileColumn{RelatedCode, "Zugehöriger Transaktionscode"},
    ProfileColumn{Balance, "Guthaben"},
    ProfileColumn{AddressLine1, "Adresszeile 1"},
    ProfileColumn{AddressLine2, "Adresszusatz"},
    ProfileColumn{City, "Ort"},
    ProfileColumn{State, "Bundesland"},
    ProfileColumn{PostCode, "PLZ"},
    ProfileColumn{Country, "Land"},
    ProfileColumn{Phone, "Telefon"},
    ProfileColumn{BalanceEffect, "Auswirkung auf Guthaben"},
};
constexpr std::array kActivityIdentity = {Date, Gross,  Name,     TransactionCode,
                                          Type, Status, Currency, Fee};

// "Beschreibung" for the type and "Entgelt" for the fee set this layout apart from the other two.
// It names no status, address or phone column.
constexpr std::array kMonthlyColumns = {
    ProfileColumn{Date, "Datum"},
    ProfileColumn{Time, "Uhrzeit"},
    ProfileColumn{TimeZone, "Zeitzone"},
    ProfileColumn{Type, "Beschreibung"},
    ProfileColumn{Currency, "Währung"},
    ProfileColumn{Gross, "Brutto"},
    ProfileColumn{Fee, "Entgelt"},
    ProfileColumn{Net, "Netto"},
    ProfileColumn{Balance, "Guthaben"},
    ProfileColumn{TransactionCode, "Transaktionscode"},
    ProfileColumn{SenderEmail, "Absender E-Mail-Adresse"},
    ProfileColumn{Name, "Name"},
    ProfileColumn{RelatedCode, "Zugehöriger Transaktionscode"},
};
// Status cannot be asked for here, as the layout has no name for it; its absence is tested through
// kMonthlyLacks instead.
constexpr std::array kMonthlyIdentity = {Date, Gross, Name, TransactionCode, Type, Currency, Fee};
// Its columns are the activity download's but for the status.
constexpr std::array<std::string_view, 1> kMonthlyLacks = {"Status"};

// In the order they are recognised; a statement of none of them reads its roles by their names in
// this order too.
const std::array<StatementProfile, 3> kProfiles = {{
    {
        .layout = ExportLayout::Activity,
        .name = "PayPal-Aktivitätendownload",
        .columns = kActivityColumns,
        .identifyingRoles = kActivityIdentity,
        .lackingNames = {},
        .numberForm = NumberForm::German,
        .dateForm = DateForm::DayMonthYear,
        .caseTypes = kGermanCaseTypes,
        .linkTypes = kGermanLinkTypes,
        .completedStatus = kCompleted,
        .homeCurrency = kEuro,
        .patterns = PatternPreset::Extended,
    },
    {
        .layout = ExportLayout::Monthly,
        .name = "PayPal-Monatsauszug",
        .columns = kMonthlyColumns,
        .identifyingRoles = kMonthlyIdentity,
        .lackingNames = kMonthlyLacks,
        .numberForm = NumberForm::German,
        .dateForm = DateForm::DayMonthYear,
        .caseTypes = kGermanCaseTypes,
        .linkTypes = kGermanLinkTypes,
        .completedStatus = kCompleted,
        .homeCurrency = kEuro,
        .patterns = PatternPreset::Extended,
    },
    {
        .layout = ExportLayout::Classic,
        .name = "PayPal-Export mit der Spalte 'Art'",
        .columns = kClassicColumns,
        .identifyingRoles = kClassicIdentity,
        .lackingNames = {},
        .numberForm = NumberForm::German,
        .dateForm = DateForm::DayMonthYear,
        .caseTypes = kGermanCaseTypes,
        .linkTypes = kGermanLinkTypes,
        .completedStatus = kCompleted,
        .homeCurrency = kEuro,
        .patterns = PatternPreset::FirstStart,
    },
}};

// A header with "Art" but neither "Typ" nor "Beschreibung" fails the activity and monthly profiles
// at the type role, and so can only be the classic one. Columns beyond the identifying ones do no
// harm unless they are listed as lacking.
bool IsOfProfile(const StatementTable& statement, const StatementProfile& profile) {
  const bool hasAll = std::all_of(
      profile.identifyingRoles.begin(), profile.identifyingRoles.end(), [&](ColumnRole role) {
        const std::string_view name = profile.ColumnName(role);
        // An empty name means the profile does not list the role. It is refused before the search,
        // where it could match a blank header field.
        return !name.empty() && FindStatementColumn(statement, name).has_value();
      });
  return hasAll && std::none_of(profile.lackingNames.begin(), profile.lackingNames.end(),
                                [&](std::string_view name) {
                                  return FindStatementColumn(statement, name).has_value();
                                });
}

// Tries every name the profile lists for the role, in list order, so a role may be given a second
// name by a further entry.
std::optional<std::size_t> FindRole(const StatementTable& statement,
                                    const StatementProfile& profile, ColumnRole role) {
  for (const ProfileColumn& column : profile.columns) {
    if (column.role != role) continue;
    if (auto found = FindStatementColumn(statement, column.name)) return found;
  }
  return std::nullopt;
}

}  // namespace

// Gives only the first name listed for a role. Recognition uses this one, so a further name would
// help FindRole but not IsOfProfile.
std::string_view StatementProfile::ColumnName(ColumnRole role) const {
  for (const ProfileColumn& column : columns) {
    if (column.role == role) return column.name;
  }
  return {};
}

// The span refers to the static table and stays valid while the program runs.
std::span<const StatementProfile> KnownProfiles() {
  return kProfiles;
}

const StatementProfile& ProfileOf(ExportLayout layout) {
  for (const StatementProfile& profile : kProfiles) {
    if (profile.layout == layout) return profile;
  }
  // Falls back to the classic profile for a layout not in the table. The table must therefore keep
  // its classic entry, or this call would recurse without end.
  return ProfileOf(ExportLayout::Classic);
}

// The order of kProfiles decides if a header fits more than one profile. The pointer refers to the
// static table, so the caller does not own it.
const StatementProfile* RecognizeProfile(const StatementTable& statement) {
  for (const StatementProfile& profile : kProfiles) {
    if (IsOfProfile(statement, profile)) return &profile;
  }
  return nullptr;
}

StatementColumns::StatementColumns(const StatementTable& statement) {
  const StatementProfile* recognised = RecognizeProfile(statement);
  // For an unrecognised statement profile_ keeps its initial value, while the columns are still
  // searched for below.
  if (recognised) profile_ = recognised;
  for (std::size_t index = 0; index < kColumnRoleCount; ++index) {
    // The loop counter doubles as the role's value, so the roles must be numbered from 0 without
    // gaps up to kColumnRoleCount.
    const auto role = static_cast<ColumnRole>(index);
    std::optional<std::size_t>& column = columns_[index];
    if (recognised) column = FindRole(statement, *recognised, role);
    // Runs for a recognised statement too, filling roles its own profile does not name or find.
    // Each role is searched for by itself, so an unrecognised header may mix layouts: "Uhrzeit" is
    // found through the activity profile, "Art" through the classic one. A role found nowhere
    // stays without a column, which StatementField reads as empty text.
    for (const StatementProfile& profile : kProfiles) {
      if (column) break;
      column = FindRole(statement, profile, role);
    }
  }
}
