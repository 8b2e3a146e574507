// The events of a statement's rows, found as the import finds them (FindLinkedRows with the
// default settings) in a statement of today's activity download, its columns in PayPal's order
// (the net column present or not), from any table of a few codes, links, types and currencies
// and real amounts (small vocabularies, so that rows tie together often): every converted
// payment's euro gross and fee add up to its euro side's net exactly, the fee is its foreign fee
// at the event's rate to half a cent, and both sides of its conversion name it; holds and
// releases, transfers and reversals name each other; a cart item names a row of its code that is
// none; a statement without the link column ties nothing.
//
// Two bytes choose the layout; then each data row takes seven bytes: code, link, type, currency,
// gross, fee, net.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "config/Settings.h"
#include "import/ImportContext.h"
#include "import/LinkedRows.h"
#include "import/Reconciliation.h"
#include "import/StatementLookup.h"
#include "text/Amount.h"

namespace {

constexpr std::array<std::string_view, 6> kCodes = {"",      "4VX11", "7HJ22",
                                                    "9KL33", "2MN44", "5PQ55"};
constexpr std::array<std::string_view, 6> kTypes = {"Website-Zahlung",
                                                    "Allgemeine Währungsumrechnung",
                                                    "Rückbuchung allgemeiner Einbehaltung",
                                                    "Rückbuchung von ACH-Abbuchung",
                                                    "Einbehaltung für offene Autorisierung",
                                                    "Zahlungsreserve"};
constexpr std::array<std::string_view, 4> kCurrencies = {"EUR", "USD", "CHF", ""};
// Amounts as statements carry them, in cents: fees, small and large payments, conversions.
constexpr std::array<std::int64_t, 16> kCents = {
    0, 1, 35, 320, 990, 3000, 4861, 9211, 9680, 10000, 12345, 99999, 5, 4990, 123456, 1000000};
// Today's activity download, in PayPal's order; "Netto" may be left out.
constexpr std::array<std::string_view, 16> kColumns = {"Datum",
                                                       "Uhrzeit",
                                                       "Zeitzone",
                                                       "Name",
                                                       "Typ",
                                                       "Status",
                                                       "Währung",
                                                       "Brutto",
                                                       "Gebühr",
                                                       "Netto",
                                                       "Absender E-Mail-Adresse",
                                                       "Transaktionscode",
                                                       "Zugehöriger Transaktionscode",
                                                       "Guthaben",
                                                       "Betreff",
                                                       "Auswirkung auf Guthaben"};
constexpr std::size_t kMaxRows = 512;

// An amount from a byte: empty, or a real amount ("-1.234,56") of either sign; every amount's
// opposite is one too.
std::string AmountField(std::uint8_t byte) {
  if (byte == 0) return {};
  const std::int64_t cents = kCents[byte % kCents.size()];
  return AmountText(static_cast<double>((byte & 0x80) != 0 ? -cents : cents) / 100.0);
}

struct Columns {
  std::optional<std::size_t> type, currency, gross, fee, net, code;
};

std::string_view Field(const StatementTable& table, std::optional<std::size_t> column, int row) {
  return StatementField(table, column, row);
}

std::int64_t NetOf(const StatementTable& table, const Columns& columns, int row) {
  const std::string_view net = Field(table, columns.net, row);
  if (!net.empty()) return AmountCents(net);
  return AmountCents(Field(table, columns.gross, row)) +
         AmountCents(Field(table, columns.fee, row));
}

void CheckConverted(const StatementTable& table, const Columns& columns, const LinkedRows& links,
                    int row) {
  const ConvertedAmounts* converted = links.Converted(row);
  FUZZ_CHECK(converted != nullptr);
  const RowLink foreign = links.Of(converted->foreignSide);
  const RowLink euro = links.Of(converted->euroSide);
  FUZZ_CHECK(foreign.role == LinkRole::Conversion && foreign.partner == row);
  FUZZ_CHECK(euro.role == LinkRole::Conversion && euro.partner == row);
  FUZZ_CHECK(converted->EuroNet() == NetOf(table, columns, converted->euroSide));
  FUZZ_CHECK(converted->ForeignNet() == NetOf(table, columns, row));
  FUZZ_CHECK(NetOf(table, columns, converted->foreignSide) == -converted->ForeignNet());
  const long double exact = static_cast<long double>(converted->foreignFee) *
                            static_cast<long double>(converted->EuroNet()) /
                            static_cast<long double>(converted->ForeignNet());
  FUZZ_CHECK(std::fabs(static_cast<long double>(converted->euroFee) - exact) <= 0.5L + 1e-9L);
}

void CheckRow(const StatementTable& table, const Columns& columns, const LinkedRows& links,
              int row) {
  const RowLink link = links.Of(row);
  FUZZ_CHECK((links.Converted(row) != nullptr) == (link.role == LinkRole::ConvertedPayment));
  switch (link.role) {
    case LinkRole::ConvertedPayment:
      CheckConverted(table, columns, links, row);
      break;
    case LinkRole::HoldReleased:
    case LinkRole::Reversed: {
      const RowLink other = links.Of(link.partner);
      FUZZ_CHECK(other.role == link.role && other.partner == row);
      FUZZ_CHECK(NetOf(table, columns, link.partner) == -NetOf(table, columns, row));
      break;
    }
    case LinkRole::CartItem:
      FUZZ_CHECK(Field(table, columns.code, link.partner) == Field(table, columns.code, row));
      FUZZ_CHECK(links.Of(link.partner).role != LinkRole::CartItem);
      break;
    case LinkRole::Conversion:
      FUZZ_CHECK(links.Of(link.partner).role == LinkRole::ConvertedPayment);
      break;
    case LinkRole::None:
    case LinkRole::ReachesPast:
      FUZZ_CHECK(link.partner == -1);
      break;
  }
}

UserSettings DefaultLinkSettings() {
  UserSettings settings;
  settings.linkColumn = settings::kDefaultLinkColumn;
  settings.grossColumn = settings::kDefaultGrossColumn;
  settings.feeColumn = settings::kDefaultFeeColumn;
  settings.conversionTypes = settings::kDefaultConversionTypes;
  settings.releaseTypes = settings::kDefaultReleaseTypes;
  settings.reversalTypes = settings::kDefaultReversalTypes;
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool withLinkColumn = !input.Bit();
  const bool withNet = !input.Bit();
  std::vector<std::string_view> header;
  for (std::string_view name : kColumns) {
    if ((name == "Netto" && !withNet) ||
        (name == "Zugehöriger Transaktionscode" && !withLinkColumn)) {
      continue;
    }
    header.push_back(name);
  }
  StatementTable table;
  table.AddRow();
  for (std::string_view name : header) table.AddField(name);
  int rows = 0;
  while (!input.Empty() && static_cast<std::size_t>(rows) < kMaxRows) {
    const std::uint8_t code = input.Byte(), link = input.Byte(), type = input.Byte();
    const std::uint8_t currency = input.Byte(), gross = input.Byte(), fee = input.Byte();
    const std::uint8_t net = input.Byte();
    table.AddRow();
    for (std::string_view name : header) {
      if (name == "Typ") {
        table.AddField(kTypes[type % kTypes.size()]);
      } else if (name == "Währung") {
        table.AddField(kCurrencies[currency % kCurrencies.size()]);
      } else if (name == "Brutto") {
        table.AddField(AmountField(gross));
      } else if (name == "Gebühr") {
        table.AddField(AmountField(fee));
      } else if (name == "Netto") {
        table.AddField(AmountField(net));
      } else if (name == "Transaktionscode") {
        table.AddField(kCodes[code % kCodes.size()]);
      } else if (name == "Zugehöriger Transaktionscode") {
        table.AddField(kCodes[link % kCodes.size()]);
      } else if (name == "Datum") {
        table.AddField("01.02.2025");
      } else {
        table.AddField("");
      }
    }
    ++rows;
  }

  Columns columns;
  columns.type = FindStatementColumn(table, "Typ");
  columns.currency = FindStatementColumn(table, "Währung");
  columns.gross = FindStatementColumn(table, "Brutto");
  columns.fee = FindStatementColumn(table, "Gebühr");
  columns.net = FindStatementColumn(table, "Netto");
  columns.code = FindStatementColumn(table, "Transaktionscode");
  const LinkedRows links = FindLinkedRows(table, DefaultLinkSettings());
  FUZZ_CHECK(links.HasLinkColumn() == withLinkColumn);
  FUZZ_CHECK(links.Of(-1).role == LinkRole::None && links.Of(rows).role == LinkRole::None);
  for (int row = 0; row < rows; ++row) {
    if (withLinkColumn) {
      CheckRow(table, columns, links, row);
    } else {
      FUZZ_CHECK(links.Of(row).role == LinkRole::None && !links.Converted(row));
    }
  }
  return 0;
}
