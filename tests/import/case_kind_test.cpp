/*
 * Pins the mapping between case kinds and their German texts in both directions, then how
 * leniently a text is read back: letter case is folded, while a trailing blank, an umlaut or a
 * partial match gives None.
 */
#include "import/CaseKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CaseKindTest, EachKindReadsBackFromItsText) {
  const std::vector<std::pair<CaseKind, std::string>> shown = {
      {CaseKind::TransferIn, "Umbuchung (ein)"},
      {CaseKind::TransferOut, "Umbuchung (aus)"},
      {CaseKind::Purchase, "Kauf"},
      {CaseKind::Sale, "Verkauf"},
      {CaseKind::Ignore, "ignorieren"},
      {CaseKind::None, ""}};
  // Going both ways over one table keeps writing and reading in step; the empty text and None map
  // onto each other.
  for (const auto& [kind, text] : shown) {
    EXPECT_EQ(CaseText(kind), text);
    EXPECT_EQ(CaseKindOf(text), kind) << text;
  }
}

TEST(CaseKindTest, ReadingFoldsAToZOnly) {
  struct Reading {
    const char* text;
    CaseKind kind;
  };
  // "Einkauf" contains "kauf" and "Umbuchung" begins two of the texts, yet both give None: the
  // whole text must match.
  const std::vector<Reading> readings = {
      {"kauf", CaseKind::Purchase},
      {"VERKAUF", CaseKind::Sale},
      {"UMBUCHUNG (EIN)", CaseKind::TransferIn},
      {"umbuchung (aus)", CaseKind::TransferOut},
      {"Ignorieren", CaseKind::Ignore},
      {"Kauf ", CaseKind::None},  // no trimming
      {"Käuf", CaseKind::None},
      {"Einkauf", CaseKind::None},
      {"Umbuchung", CaseKind::None},
  };
  for (const Reading& reading : readings) {
    EXPECT_EQ(CaseKindOf(reading.text), reading.kind) << reading.text;
  }
}

}  // namespace
