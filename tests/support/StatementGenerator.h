#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Sample PayPal statements in the German export layout, for tests, benchmarks and the run
// script: a realistic mix of transfers in and out, purchases, sales with fees and rows the
// default criteria ignore, with umlauts and quoted fields that hold commas. The same options
// always give the same bytes.
enum class StatementEncoding { Utf8WithBom, Windows1252 };

struct StatementOptions {
  int rows = 1000;  // data rows, after the line of field names
  std::uint32_t seed = 1;
  int year = 2012;  // every date lies in this year
  StatementEncoding encoding = StatementEncoding::Utf8WithBom;
  // A buyer's name with quotation marks, which the posting run refuses until the text is edited.
  bool quotesInNames = true;
  // PayPal's balance before the first row, in cents: where the books the statement continues
  // stand.
  std::int64_t openingBalanceCents = 0;
  // Only rows that the first-start settings and rules book as they move PayPal's balance: no
  // shop payment by web form and no currency conversion, which those settings leave out. The
  // books then end where PayPal's balance ends, as a demo should.
  bool bookedAsMoved = false;
};

// The file's bytes; lines end with CR LF.
std::string GenerateStatement(const StatementOptions& options);
// Writes the file; false when it cannot be written.
bool WriteStatement(const std::filesystem::path& path, const StatementOptions& options);

// UTF-8 text to Windows-1252 bytes, for texts made only of characters that code page has.
std::string Utf8ToCp1252(const std::string& utf8);
