// brisolux-sample-statement PATH ROWS [--seed N] [--year YYYY] [--cp1252] [--no-quotes]
//                           [--opening-balance CENTS] [--booked-as-moved]
// Writes a sample PayPal statement of ROWS data rows (UTF-8 with byte-order mark unless
// --cp1252 asks for the 8-bit form); --no-quotes leaves quotation marks out of buyers' names;
// --opening-balance starts PayPal's running balance there (default 0), where the books stand;
// --booked-as-moved writes only rows that the first-start settings book as they move PayPal's
// balance (the demo's statement).
#include <charconv>
#include <cstdio>
#include <string_view>

#include "support/StatementGenerator.h"

namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
  std::fputs(
      "usage: brisolux-sample-statement PATH ROWS [--seed N] [--year YYYY] [--cp1252] "
      "[--no-quotes] [--opening-balance CENTS] [--booked-as-moved]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--help") {
    Usage();
    return 0;
  }
  if (argc < 3) return Usage();
  StatementOptions options;
  if (!ParseNumber(argv[2], options.rows) || options.rows < 0) return Usage();
  for (int i = 3; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--cp1252") {
      options.encoding = StatementEncoding::Windows1252;
    } else if (arg == "--booked-as-moved") {
      options.bookedAsMoved = true;
    } else if (arg == "--no-quotes") {
      options.quotesInNames = false;
    } else if (arg == "--seed" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], options.seed)) return Usage();
    } else if (arg == "--year" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], options.year)) return Usage();
    } else if (arg == "--opening-balance" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], options.openingBalanceCents)) return Usage();
    } else {
      return Usage();
    }
  }
  if (!WriteStatement(argv[1], options)) {
    std::fprintf(stderr, "brisolux-sample-statement: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
