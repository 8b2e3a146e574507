#pragma once

#include <array>
#include <string_view>

#include "kit/CellTable.h"

// The columns of the debtor table: the fields of a debtor account in the host, in the order
// CreateDebtor takes them (the check box of "Einzug" aside). Widths are pixels of the dialog's
// 8-point font.
namespace debtor_col {
inline constexpr int kActive = 0, kDesignation = 1, kPostcode = 8, kCountry = 10, kDirectDebit = 19,
                     kTermDays = 20, kDiscountDays = 21, kDiscount = 22, kNotes = 23;
inline constexpr int kCount = 24;

struct Column {
  std::string_view title;
  Alignment alignment;
  int width;
};

inline constexpr std::array<Column, kCount> kColumns = {{
    {"Aktiv", Alignment::Left, 40},
    {"Bezeichnung*", Alignment::Left, 100},
    {"Kundennummer", Alignment::Left, 100},
    {"Anrede", Alignment::Left, 50},
    {"Firma", Alignment::Left, 100},
    {"Name", Alignment::Left, 100},
    {"Zusatz", Alignment::Left, 100},
    {"Straße und Hausnummer", Alignment::Left, 150},
    {"PLZ", Alignment::Left, 50},
    {"Stadt", Alignment::Left, 100},
    {"Land", Alignment::Left, 100},
    {"Ansprechpartner", Alignment::Left, 100},
    {"Telefon", Alignment::Left, 70},
    {"Fax", Alignment::Left, 70},
    {"E-Mail", Alignment::Left, 150},
    {"Bankverbindung", Alignment::Left, 150},
    {"BLZ", Alignment::Left, 80},
    {"Kontonummer", Alignment::Left, 80},
    {"IBAN/SWIFT", Alignment::Left, 100},
    {"Einzug", Alignment::Left, 50},
    {"Ziel in Tagen", Alignment::Right, 80},
    {"Mit Abzug", Alignment::Right, 60},
    {"Skonto in %", Alignment::Right, 70},
    {"Notizen", Alignment::Left, 500},
}};

constexpr std::string_view Title(int column) {
  return kColumns[static_cast<std::size_t>(column)].title;
}
}  // namespace debtor_col
