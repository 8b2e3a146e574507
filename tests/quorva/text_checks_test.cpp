#include <gtest/gtest.h>

#include <string>

#include "Books.h"
#include "HostService.h"
#include "TextChecks.h"
#include "support/TempFolder.h"

namespace err = host_errors;

// The explicit direction controls are refused with the control characters, and nothing beside
// them: the implicit marks U+200E and U+200F and the characters around both blocks are taken.
TEST(TextChecks, DirectionControlsAreRefusedTheirNeighboursTaken) {
  struct Case {
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {"a\xE2\x80\xAA", true},   // U+202A left-to-right embedding
      {"a\xE2\x80\xAB", true},   // U+202B right-to-left embedding
      {"a\xE2\x80\xAC", true},   // U+202C pop directional formatting
      {"a\xE2\x80\xAD", true},   // U+202D left-to-right override
      {"a\xE2\x80\xAE", true},   // U+202E right-to-left override
      {"a\xE2\x81\xA6", true},   // U+2066 left-to-right isolate
      {"a\xE2\x81\xA7", true},   // U+2067 right-to-left isolate
      {"a\xE2\x81\xA8", true},   // U+2068 first strong isolate
      {"a\xE2\x81\xA9", true},   // U+2069 pop directional isolate
      {"a\xE2\x80\xA9", true},   // U+2029 paragraph separator, as before
      {"a\xE2\x80\xAF", false},  // U+202F narrow no-break space
      {"a\xE2\x81\xA5", false},  // U+2065
      {"a\xE2\x81\xAA", false},  // U+206A
      {"a\xE2\x80\x8E", false},  // U+200E left-to-right mark
      {"a\xE2\x80\x8F", false},  // U+200F right-to-left mark
      {"Zürich €", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_checks::FindForbiddenChar(c.text).has_value(), c.refused) << c.text;
    // What is refused prints escaped; what is taken prints as it is.
    EXPECT_EQ(text_checks::EscapeForbidden(c.text) != c.text, c.refused) << c.text;
  }
  EXPECT_EQ(text_checks::EscapeForbidden("Rechnung \xE2\x80\xAE"
                                         "fdp.exe"),
            "Rechnung \\u{202E}fdp.exe");
}

// Blank is what shows nothing: White_Space, format characters, default-ignorable code points and
// the blank braille pattern, in any mix.
TEST(TextChecks, BlankMeansNothingThatShows) {
  struct Case {
    const char* text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {" \t", true},
      {"\xC2\xA0", true},                  // U+00A0 no-break space
      {"\xE3\x80\x80", true},              // U+3000 ideographic space
      {"\xE1\x9A\x80", true},              // U+1680 ogham space mark
      {"\xE2\x80\x8A\xE2\x80\xAF", true},  // U+200A hair space, U+202F narrow no-break space
      {"\xE2\x81\x9F", true},              // U+205F medium mathematical space
      {"\xE2\x80\x8B", true},              // U+200B zero-width space
      {"\xE2\x80\x8D\xE2\x80\x8C", true},  // U+200D, U+200C zero-width joiner, non-joiner
      {"\xE2\x81\xA0", true},              // U+2060 word joiner
      {"\xEF\xBB\xBF", true},              // U+FEFF byte-order mark
      {"\xC2\xAD", true},                  // U+00AD soft hyphen
      {"\xF3\xA0\x80\x81", true},          // U+E0001 language tag
      {"\xE3\x80\x80x", false},
      {"\xE2\x80\x8B.", false},
      // Letters, marks and symbols that a font draws as nothing.
      {"\xE3\x85\xA4", true},                       // U+3164 Hangul filler
      {"\xE1\x85\x9F", true},                       // U+115F Hangul choseong filler
      {"\xEF\xBE\xA0", true},                       // U+FFA0 halfwidth Hangul filler
      {"\xCD\x8F", true},                           // U+034F combining grapheme joiner
      {"\xEF\xB8\x8F", true},                       // U+FE0F variation selector 16
      {"\xF3\xA0\x84\x80", true},                   // U+E0100 variation selector 17
      {"\xE2\xA0\x80", true},                       // U+2800 blank braille pattern
      {"\xE3\x85\xA4 \xE2\xA0\x80\xCD\x8F", true},  // mixed, with a blank
      {"\xE2\xA0\x81", false},                      // U+2801 braille dot 1 shows
      {"\xCC\x81", false},  // U+0301 a lone combining acute shows as an accent
      {"\xE3\x85\xA4x", false},
      {"\xC3", false},  // not valid UTF-8
      {"\xE2\x80\x8B\xC3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(text_checks::IsBlank(c.text), c.blank) << c.text;
}

// A transaction code with a direction control is refused as one with a control character; the
// text of a refusal whose row is not known names no row.
TEST(TextChecks, TransactionCodesWithDirectionControlsAreRefused) {
  TempFolder folder;
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  Books books(path);
  HostService service(books);
  const std::string purchase =
      R"(05.03.2012;14.03.2012;"RE";170;"Bestellung";10,00;3400;1210;0;"";"";"EUR")";
  const std::int16_t refused = service.PostBatch(":1.1", purchase, "RE", 170, 1,
                                                 {"7XK\xE2\x80\xAE"
                                                  "12"});
  EXPECT_EQ(refused, err::kTransactionCode);
  EXPECT_EQ(service.GetErrorText(":1.1", refused),
            "Der Transaktionscode der 1. gebuchten Zeile ist länger als 4000 Bytes oder enthält "
            "ein unzulässiges Zeichen. Es wurde nichts eingestellt.");
  EXPECT_TRUE(books.BatchTexts().empty());
}

// GetErrorText of a number this caller was never refused with knows no line, row or argument,
// and says so in its words rather than with a 0.
TEST(TextChecks, ErrorTextsWithoutAPositionNameNone) {
  TempFolder folder;
  const std::string path = folder.Path() + "/books.db";
  Books::Create(path, 2012, true);
  Books books(path);
  HostService service(books);
  struct Case {
    std::int16_t number;
    const char* text;
  };
  const Case cases[] = {
      {err::kTransactionCode,
       "Ein Transaktionscode ist länger als 4000 Bytes oder enthält ein unzulässiges Zeichen. Es "
       "wurde nichts eingestellt."},
      {err::kForbiddenChar,
       "Fehler in einer Buchungszeile: Ein Feld enthält ein unzulässiges Zeichen (ein "
       "Steuerzeichen, auch eines der Schreibrichtung, einen Zeilen- oder Absatztrenner, ein "
       "Nichtzeichen oder kein gültiges UTF-8)."},
      {err::kDebtorForbiddenChar,
       "Ein Argument der Debitorenanlage enthält ein unzulässiges Zeichen (ein Steuerzeichen, "
       "auch eines der Schreibrichtung, einen Zeilen- oder Absatztrenner, ein Nichtzeichen oder "
       "kein gültiges UTF-8)."},
  };
  for (const Case& c : cases) {
    const std::string text = service.GetErrorText(":1.7", c.number);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find(" 0"), std::string::npos) << text;
  }
}
