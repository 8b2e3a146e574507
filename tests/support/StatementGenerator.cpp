/*
 * Builds a CSV statement from one seeded random stream: for each row MakeRow rolls the kind of
 * payment and its values, then Line adds date, time, code and address, keeps the running balance
 * and writes the quoted fields. Both draw from the same Dice, so an added, dropped or moved roll
 * changes what follows it for a given seed. Amounts stay whole cents until they are written, and
 * the text is UTF-8 until GenerateStatement converts it as its last step.
 */
#include "support/StatementGenerator.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "support/FileBytes.h"
#include "text/Amount.h"
#include "text/Text.h"

namespace {

// The order is that of the fields in Line, which fills the same 21 columns by position.
constexpr std::array<std::string_view, 21> kFieldNames = {"Datum",
                                                          "Uhrzeit",
                                                          "Zeitzone",
                                                          "Name",
                                                          "Art",
                                                          "Status",
                                                          "Währung",
                                                          "Brutto",
                                                          "Gebühr",
                                                          "Netto",
                                                          "Von E-Mail-Adresse",
                                                          "An E-Mail-Adresse",
                                                          "Transaktionscode",
                                                          "Artikelbezeichnung",
                                                          "Adresse",
                                                          "Adresse Zeile 2/Adresszusatz",
                                                          "PLZ",
                                                          "Stadt",
                                                          "Land",
                                                          "Telefonnummer der Kontaktperson",
                                                          "Guthaben"};

// This list and those below use only characters that Utf8ToCp1252 can convert: ASCII, two-byte
// ones up to U+00FF and the euro sign.
constexpr std::array<std::string_view, 8> kPeople = {"Jürgen Müller",
                                                     "Björn Größe",
                                                     "Anna Schäfer",
                                                     "Ähnlich & Söhne GmbH, Köln",
                                                     "Zoë Weiß",
                                                     "Peter \"Pit\" Brandt",
                                                     "Lüdenscheider Leuchten KG",
                                                     "Maria Øster"};
constexpr std::array<std::string_view, 6> kShops = {"Elektro Fuchs, Inh. Jörg Fuchs",
                                                    "Bürobedarf Nord",
                                                    "Lampenwelt Straßburg",
                                                    "Druckerei Bär",
                                                    "Musikhaus Klänge",
                                                    "Gärtnerei Grün"};
constexpr std::array<std::string_view, 5> kItems = {"Leuchtmittel E27, 10 Stück", "Gutschein 25 €",
                                                    "Kabel, 3 m", "Lötzinn 100 g",
                                                    "Zubehör für Gehäuse"};
constexpr std::array<std::string_view, 5> kStreets = {
    "Hauptstraße 1", "Königsallee 27", "Am Mühlbach 3", "Lindenweg 12a", "Schloßplatz 5"};
constexpr std::array<std::string_view, 5> kCities = {"München", "Köln", "Düsseldorf", "Lüneburg",
                                                     "Würzburg"};

// Deterministic across platforms: only the engine's raw output is used.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  // Gives 0 to limit - 1; limit must not be 0. The standard fixes the output of mt19937 but not
  // that of its distributions, hence the plain remainder.
  std::int64_t Below(std::uint32_t limit) { return static_cast<std::int64_t>(engine_() % limit); }
  template <typename List>
  std::string_view Pick(const List& list) {
    return list[static_cast<std::size_t>(Below(static_cast<std::uint32_t>(list.size())))];
  }

 private:
  std::mt19937 engine_;
};

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A quotation mark inside a field is doubled: Peter "Pit" Brandt becomes "Peter ""Pit""
    // Brandt".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string Cents(std::int64_t cents) {
  return AmountText(static_cast<double>(cents) / 100.0);
}

// dayOfYear counts from 0, and February has 28 days whatever the year. Day 59 loses 31 and then
// 28, which leaves 0 with month at 2, so the text starts with 01.03.
std::string Date(int dayOfYear, int year) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (month < 11 && dayOfYear >= kDays[static_cast<std::size_t>(month)]) {
    dayOfYear -= kDays[static_cast<std::size_t>(month++)];
  }
  return TwoDigits(dayOfYear + 1) + "." + TwoDigits(month + 1) + "." + std::to_string(year);
}

std::string TransactionCode(Dice& dice) {
  // These 32 characters leave out I, O, Q and Z. As 32 divides the engine's range of 2^32, each is
  // equally likely.
  static constexpr std::string_view kChars = "0123456789ABCDEFGHJKLMNPRSTUVWXY";
  std::string code;
  for (int i = 0; i < 17; ++i) {
    code += kChars[static_cast<std::size_t>(dice.Below(kChars.size()))];
  }
  return code;
}

struct Row {
  std::string name, art, status = "Abgeschlossen", item, email;
  std::int64_t grossCents = 0, feeCents = 0;
  bool withAddress = false;
};

// The rolls of MakeRow whose rows the first-start settings leave out though they move PayPal's
// balance: a shop payment by web form, a currency conversion.
bool LeftOutByDefaults(std::int64_t roll) {
  return (roll >= 85 && roll < 92) || roll >= 97;
}

// The five cases the default criteria tell apart, in a realistic mix.
Row MakeRow(Dice& dice, bool bookedAsMoved) {
  Row row;
  // The roll works as a percentage: 10 deposits, 8 withdrawals, 32 purchases, 35 sales, 7 web form
  // payments, 5 pending payments and 3 conversions in 100. With bookedAsMoved the left-out kinds
  // are rolled again, so the other 90 values keep their proportions, but each repeat uses up a
  // roll and shifts the rows that follow.
  std::int64_t roll = dice.Below(100);
  while (bookedAsMoved && LeftOutByDefaults(roll)) roll = dice.Below(100);
  if (roll < 10) {
    row.art = "Einzahlungen vom Bankkonto";
    row.name = "Bankkonto";
    row.grossCents = 5000 + 100 * dice.Below(50);
  } else if (roll < 18) {
    row.art = "Abbuchung auf Bankkonto";
    row.name = "Bankkonto";
    row.grossCents = -(10000 + 100 * dice.Below(100));
  } else if (roll < 50) {
    row.art = roll < 35 ? "Zahlung gesendet" : "Allgemeine Zahlung";
    row.name = dice.Pick(kShops);
    row.item = dice.Pick(kItems);
    row.grossCents = -(199 + dice.Below(20000));
  } else if (roll < 85) {
    row.art = roll < 70 ? "Website-Zahlung" : "Zahlung erhalten";
    row.name = dice.Pick(kPeople);
    row.item = dice.Pick(kItems);
    row.grossCents = 500 + dice.Below(50000);
    // The fee is 35 cents plus 1.9 percent, cut to whole cents, and negative because it is
    // deducted: a gross of 10000 gives 35 + 190, so -225 and a net of 9775.
    row.feeCents = -(35 + row.grossCents * 19 / 1000);
    row.withAddress = true;
  } else if (roll < 92) {
    // A shop payment by web form: the hyphen keeps it from the purchase criteria.
    row.art = "Website-Zahlung";
    row.name = dice.Pick(kShops);
    row.grossCents = -(500 + dice.Below(5000));
  } else if (roll < 97) {
    row.art = "Zahlung gesendet";
    // Line compares the status with this same word to keep the row out of the balance.
    row.status = "Ausstehend";
    row.name = dice.Pick(kShops);
    row.grossCents = -(500 + dice.Below(5000));
  } else {
    row.art = "Währungsumrechnung";
    row.name = "";
    row.grossCents = -(100 + dice.Below(1000));
  }
  // Line puts this address on the sender's side for money coming in and on the receiver's for
  // money going out.
  row.email = "kunde" + std::to_string(dice.Below(1000)) + "@example.de";
  return row;
}

std::string Line(const Row& row, int index, int rows, int year, std::int64_t& balance, Dice& dice) {
  // A pending payment moves PayPal's balance only once it completes, in a later row.
  if (row.status != "Ausstehend") balance += row.grossCents + row.feeCents;
  // The rows spread over the year in file order, each later than the one before, as the running
  // balance is: PayPal's balance runs in time order.
  const std::int64_t spread = static_cast<std::int64_t>(index) * 365, perDay = rows > 0 ? rows : 1;
  // Row 1 of 1000 has a spread of 365: day 0 with remainder 365, and 365 * 86400 / 1000 is second
  // 31536, or 08:45:36. As index stays below rows, the day is at most 364, which Date turns into
  // 31.12.
  const int day = static_cast<int>(spread / perDay);
  const int second = static_cast<int>(spread % perDay * 86400 / perDay);
  // A braced list is evaluated from left to right, so the rolls in it come in a fixed order. A row
  // without an address skips the address rolls.
  std::vector<std::string> fields = {
      Date(day, year),
      TwoDigits(second / 3600) + ":" + TwoDigits(second / 60 % 60) + ":" + TwoDigits(second % 60),
      "Europe/Berlin",
      row.name,
      row.art,
      row.status,
      "EUR",
      Cents(row.grossCents),
      Cents(row.feeCents),
      Cents(row.grossCents + row.feeCents),
      row.grossCents > 0 ? row.email : "verkauf@example.de",
      row.grossCents > 0 ? "verkauf@example.de" : row.email,
      TransactionCode(dice),
      row.item,
      row.withAddress ? std::string(dice.Pick(kStreets)) : "",
      row.withAddress && dice.Below(4) == 0 ? "c/o Büro, 2. OG" : "",
      row.withAddress ? std::to_string(10000 + dice.Below(89999)) : "",
      row.withAddress ? std::string(dice.Pick(kCities)) : "",
      row.withAddress ? "Deutschland" : "",
      row.withAddress && dice.Below(2) == 0 ? "+49 89 " + std::to_string(dice.Below(9999999)) : "",
      Cents(balance)};
  std::string line;
  for (const std::string& field : fields) {
    // Even an empty field leaves two quotation marks, so line is empty only before the first
    // field.
    if (!line.empty()) line += ',';
    line += Quoted(field);
  }
  return line + "\r\n";
}

}  // namespace

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // Where char is signed, bytes from 0x80 on would be negative and pass for ASCII in the
    // comparison below.
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // The letter ä is C3 A4 in UTF-8: the low bits 03 shifted by six give C0, and joined with 24
      // they give E4.
      unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      out += static_cast<char>(code);  // U+00A0 to U+00FF are the same bytes
      i += 2;
    } else if (utf8.compare(i, 3, "\xE2\x82\xAC") == 0) {
      out += '\x80';  // the euro sign
      i += 3;
    } else {
      out += '?';
      // Skips the whole character, so each one without a conversion here gives a single question
      // mark.
      i += Utf8CharLength(utf8, i);
    }
  }
  return out;
}

std::string GenerateStatement(const StatementOptions& options) {
  Dice dice(options.seed);
  std::string text;
  // Only a size estimate: 1000 rows reserve 330400 bytes, and a longer text still grows.
  text.reserve(static_cast<std::size_t>(options.rows) * 330 + 400);
  for (std::string_view name : kFieldNames) {
    if (!text.empty()) text += ',';
    text += Quoted(name);
  }
  text += "\r\n";
  std::int64_t balance = options.openingBalanceCents;
  for (int index = 0; index < options.rows; ++index) {
    Row row = MakeRow(dice, options.bookedAsMoved);
    // Done after the rolls, so the option takes out the marks and changes nothing else in the
    // rows.
    if (!options.quotesInNames) std::erase(row.name, '"');
    text += Line(row, index, options.rows, options.year, balance, dice);
  }
  if (options.encoding == StatementEncoding::Windows1252) return Utf8ToCp1252(text);
  return "\xEF\xBB\xBF" + text;
}

bool WriteStatement(const std::filesystem::path& path, const StatementOptions& options) {
  return WriteBytes(path, GenerateStatement(options));
}
