// The events of a statement's rows, found from any table of a few codes, links, types, currencies
// and amounts (small vocabularies, so that rows tie together often): every converted payment's
// euro gross and fee add up to its euro side's net exactly, the fee is its foreign fee at the
// event's rate to half a cent, and both sides of its conversion name it; holds and releases,
// transfers and reversals name each other; a cart item names a row of its code that is none; a
// statement without the link column ties nothing.
//
// Each data row takes seven bytes: code, link, type, currency, gross, fee, net.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "import/LinkedRows.h"
#include "import/Reconciliation.h"
#include "import/StatementLookup.h"

namespace {

constexpr std::array<std::string_view, 6> kCodes = {"", "A", "B", "C", "D", "E"};
constexpr std::array<std::string_view, 5> kTypes = {
    "Website-Zahlung", "Allgemeine Währungsumrechnung", "Rückbuchung allgemeiner Einbehaltung",
    "Rückbuchung von ACH-Abbuchung", "Einbehaltung für offene Autorisierung"};
constexpr std::array<std::string_view, 4> kCurrencies = {"EUR", "USD", "CHF", ""};

// An amount from a byte: empty, or -8,89 to 8,89 in steps of 7 cents, which make awkward rates;
// every amount's opposite is one too.
std::string AmountField(std::uint8_t byte) {
  if (byte == 0) return {};
  const int cents = (static_cast<int>(byte) - 128) * 7;
  const int magnitude = std::abs(cents);
  std::string text = cents < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += ',';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

std::int64_t NetOf(const StatementTable& table, int row) {
  const std::string_view net = table.Field(static_cast<std::size_t>(row) + 1, 5);
  if (!net.empty()) return AmountCents(net);
  return AmountCents(table.Field(static_cast<std::size_t>(row) + 1, 3)) +
         AmountCents(table.Field(static_cast<std::size_t>(row) + 1, 4));
}

void CheckConverted(const StatementTable& table, const LinkedRows& links, int row) {
  const ConvertedAmounts* converted = links.Converted(row);
  FUZZ_CHECK(converted != nullptr);
  const RowLink foreign = links.Of(converted->foreignSide);
  const RowLink euro = links.Of(converted->euroSide);
  FUZZ_CHECK(foreign.role == LinkRole::Conversion && foreign.partner == row);
  FUZZ_CHECK(euro.role == LinkRole::Conversion && euro.partner == row);
  FUZZ_CHECK(converted->EuroNet() == NetOf(table, converted->euroSide));
  FUZZ_CHECK(converted->ForeignNet() == NetOf(table, row));
  FUZZ_CHECK(NetOf(table, converted->foreignSide) == -converted->ForeignNet());
  const long double exact = static_cast<long double>(converted->foreignFee) *
                            static_cast<long double>(converted->EuroNet()) /
                            static_cast<long double>(converted->ForeignNet());
  FUZZ_CHECK(std::fabs(static_cast<long double>(converted->euroFee) - exact) <= 0.5L + 1e-9L);
}

void CheckRow(const StatementTable& table, const LinkedRows& links, int row) {
  const RowLink link = links.Of(row);
  FUZZ_CHECK((links.Converted(row) != nullptr) == (link.role == LinkRole::ConvertedPayment));
  switch (link.role) {
    case LinkRole::ConvertedPayment:
      CheckConverted(table, links, row);
      break;
    case LinkRole::HoldReleased:
    case LinkRole::Reversed: {
      const RowLink other = links.Of(link.partner);
      FUZZ_CHECK(other.role == link.role && other.partner == row);
      FUZZ_CHECK(NetOf(table, link.partner) == -NetOf(table, row));
      break;
    }
    case LinkRole::CartItem: {
      const auto at = static_cast<std::size_t>(row) + 1;
      const auto parent = static_cast<std::size_t>(link.partner) + 1;
      FUZZ_CHECK(table.Field(parent, 6) == table.Field(at, 6));
      FUZZ_CHECK(links.Of(link.partner).role != LinkRole::CartItem);
      break;
    }
    case LinkRole::Conversion:
      FUZZ_CHECK(links.Of(link.partner).role == LinkRole::ConvertedPayment);
      break;
    case LinkRole::None:
    case LinkRole::ReachesPast:
      FUZZ_CHECK(link.partner == -1);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool withLinkColumn = !input.Bit();
  StatementTable table;
  table.AddRow();
  for (std::string_view name : {"Beschreibung", "Währung", "Datum", "Brutto", "Entgelt", "Netto",
                                "Transaktionscode", "Zugehöriger Transaktionscode"}) {
    table.AddField(name);
  }
  int rows = 0;
  while (!input.Empty() && rows < 64) {
    const std::uint8_t code = input.Byte(), link = input.Byte(), type = input.Byte();
    const std::uint8_t currency = input.Byte(), gross = input.Byte(), fee = input.Byte();
    const std::uint8_t net = input.Byte();
    table.AddRow();
    table.AddField(kTypes[type % kTypes.size()]);
    table.AddField(kCurrencies[currency % kCurrencies.size()]);
    table.AddField("01.02.2025");
    table.AddField(AmountField(gross));
    table.AddField(AmountField(fee));
    table.AddField(AmountField(net));
    table.AddField(kCodes[code % kCodes.size()]);
    table.AddField(kCodes[link % kCodes.size()]);
    ++rows;
  }

  LinkColumns columns;
  if (withLinkColumn) columns.link = 7;
  columns.type = 0;
  columns.currency = 1;
  columns.gross = 3;
  columns.fee = 4;
  columns.net = 5;
  columns.code = 6;
  const LinkTypes types{
      {std::string(kTypes[1])}, {std::string(kTypes[2])}, {std::string(kTypes[3])}};
  const LinkedRows links(table, columns, types);
  FUZZ_CHECK(links.HasLinkColumn() == withLinkColumn);
  FUZZ_CHECK(links.Of(-1).role == LinkRole::None && links.Of(rows).role == LinkRole::None);
  for (int row = 0; row < rows; ++row) {
    if (withLinkColumn) {
      CheckRow(table, links, row);
    } else {
      FUZZ_CHECK(links.Of(row).role == LinkRole::None && !links.Converted(row));
    }
  }
  return 0;
}
