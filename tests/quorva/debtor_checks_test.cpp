/*
 * Checks which debtor data the host takes in and how failures are put into words for the caller.
 * Valid gives one acceptable record; the refusal table spoils a copy of it per case and expects an
 * error number together with the position of the bad argument, and the acceptance test walks along
 * the edges of the allowed ranges. The last two tests cover the German error texts and the mapping
 * of exceptions to named error replies. No bus and no books file is needed, since the functions
 * are called directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "DebtorChecks.h"
#include "FailureReply.h"
#include "Sqlite.h"
#include "contract/HostLimits.h"

namespace err = host_errors;

namespace {

// The base that every refusal case changes, so it has to pass as it is; otherwise a case could be
// refused for a fault it did not bring in. The postcode is a number, so 01067 loses its leading
// zero, and 200 hundredths are 2,00 %. The notes hold a dash, typographic quotes and a euro sign
// because text beyond ASCII must pass.
Books::Debtor Valid() {
  Books::Debtor d;
  d.designation = "Erika Mustermann";
  d.street = "Hauptstraße 1";
  d.postcode = 1067;
  d.city = "Dresden";
  d.country = "DE";
  d.termDays = 14;
  d.discountDays = 7;
  d.discountHundredths = 200;
  d.notes = "aus PayPal – „Notiz“ €";
  d.directDebit = 1;
  return d;
}

}  // namespace

TEST(DebtorChecks, RefusesTheFirstBadArgumentByItsPosition) {
  // The argument is the position in the call, counted from 1, and is what the error text later
  // shows to the user.
  struct Case {
    const char* what;
    std::function<void(Books::Debtor&)> spoil;
    std::int16_t number;
    int argument;
  };
  // One byte over the limit; the acceptance test uses exactly the limit, so the two together fix
  // where it lies.
  const std::string tooLong(host_limits::kMaxTextBytes + 1, 'x');
  // A designation must hold something that can be seen. Spaces of any script, zero-width
  // characters, fillers and selectors count as blank, alone or mixed, and give the designation
  // error, not the one for forbidden characters.
  const std::vector<Case> cases = {
      {"empty designation", [](auto& d) { d.designation = ""; }, err::kDebtorDesignation, 2},
      {"blank designation", [](auto& d) { d.designation = " \t\xC2\xA0 "; },
       err::kDebtorDesignation, 2},
      {"ideographic spaces only", [](auto& d) { d.designation = "\xE3\x80\x80\xE3\x80\x80"; },
       err::kDebtorDesignation, 2},
      {"zero-width space only", [](auto& d) { d.designation = "\xE2\x80\x8B"; },
       err::kDebtorDesignation, 2},
      {"byte-order mark and word joiner",
       [](auto& d) { d.designation = "\xEF\xBB\xBF\xE2\x81\xA0"; }, err::kDebtorDesignation, 2},
      {"spaces and invisible marks mixed",
       [](auto& d) { d.designation = " \xE2\x80\x8B\xE2\x80\x8F\xE2\x80\x83\xC2\xAD "; },
       err::kDebtorDesignation, 2},
      {"Hangul filler only", [](auto& d) { d.designation = "\xE3\x85\xA4"; },
       err::kDebtorDesignation, 2},
      {"Hangul choseong filler only", [](auto& d) { d.designation = "\xE1\x85\x9F"; },
       err::kDebtorDesignation, 2},
      {"combining grapheme joiner only", [](auto& d) { d.designation = "\xCD\x8F"; },
       err::kDebtorDesignation, 2},
      {"variation selector only", [](auto& d) { d.designation = "\xEF\xB8\x8F"; },
       err::kDebtorDesignation, 2},
      {"blank braille pattern only", [](auto& d) { d.designation = "\xE2\xA0\x80"; },
       err::kDebtorDesignation, 2},
      {"fillers, selectors and a space",
       [](auto& d) { d.designation = "\xE3\x85\xA4\xEF\xB8\x8F \xE2\xA0\x80\xE1\x85\x9F\xCD\x8F"; },
       err::kDebtorDesignation, 2},
      {"right-to-left override in designation",
       [](auto& d) {
         d.designation =
             "Erika \xE2\x80\xAE"
             "nnamretsuM";
       },
       err::kDebtorForbiddenChar, 2},
      {"left-to-right isolate in notes",
       [](auto& d) {
         // The literal is split before the b because b is a hex digit and would otherwise be read
         // as part of the escape \xA6.
         d.notes =
             "a\xE2\x81\xA6"
             "b";
       },
       err::kDebtorForbiddenChar, 23},
      {"line feed in designation", [](auto& d) { d.designation = "Erika\nMuster"; },
       err::kDebtorForbiddenChar, 2},
      {"escape in company", [](auto& d) { d.company = "\x1b]0;x\x07"; }, err::kDebtorForbiddenChar,
       5},
      {"tab in street", [](auto& d) { d.street = "Weg\t1"; }, err::kDebtorForbiddenChar, 8},
      {"carriage return in city", [](auto& d) { d.city = "Dres\rden"; }, err::kDebtorForbiddenChar,
       10},
      {"line separator in notes",
       [](auto& d) {
         d.notes =
             "a\xE2\x80\xA8"
             "b";
       },
       err::kDebtorForbiddenChar, 23},
      {"noncharacter in email", [](auto& d) { d.email = "a\xEF\xBF\xBF"; },
       err::kDebtorForbiddenChar, 15},
      {"long designation", [&](auto& d) { d.designation = tooLong; }, err::kDebtorTextTooLong, 2},
      {"long IBAN", [&](auto& d) { d.ibanSwift = tooLong; }, err::kDebtorTextTooLong, 19},
      {"arg1 2", [](auto& d) { d.arg1 = 2; }, err::kDebtorNumberOutOfRange, 1},
      {"negative postcode", [](auto& d) { d.postcode = -1; }, err::kDebtorNumberOutOfRange, 9},
      {"negative term", [](auto& d) { d.termDays = -14; }, err::kDebtorNumberOutOfRange, 20},
      {"negative discount days", [](auto& d) { d.discountDays = -1; }, err::kDebtorNumberOutOfRange,
       21},
      {"negative discount", [](auto& d) { d.discountHundredths = -200; },
       err::kDebtorNumberOutOfRange, 22},
      {"discount above 100 %", [](auto& d) { d.discountHundredths = 10001; },
       err::kDebtorNumberOutOfRange, 22},
      {"discount 327,67 %", [](auto& d) { d.discountHundredths = 32767; },
       err::kDebtorNumberOutOfRange, 22},
      {"six-digit German postcode", [](auto& d) { d.postcode = 100000; },
       err::kDebtorNumberOutOfRange, 9},
      {"six-digit postcode, country empty",
       [](auto& d) {
         // An empty country is treated like Germany, so the limit is five digits; the same number
         // of digits passes with a foreign country in the acceptance test.
         d.postcode = 123456;
         d.country = "";
       },
       err::kDebtorNumberOutOfRange, 9},
      {"six-digit postcode in Deutschland",
       [](auto& d) {
         // The country is recognised regardless of case and of blanks around it; otherwise this
         // record would get the looser limit for foreign postcodes.
         d.postcode = 999999;
         d.country = " deutschland ";
       },
       err::kDebtorNumberOutOfRange, 9},
      {"postcode 2147483647", [](auto& d) { d.postcode = 2147483647; },
       err::kDebtorNumberOutOfRange, 9},
      {"postcode 2147483647 abroad",
       [](auto& d) {
         // The largest 32-bit value has ten digits, one more than is allowed abroad.
         d.postcode = 2147483647;
         d.country = "USA";
       },
       err::kDebtorNumberOutOfRange, 9},
      {"ten-digit postcode abroad",
       [](auto& d) {
         // The smallest ten-digit number, just above the highest accepted postcode, 999999999.
         d.postcode = 1000000000;
         d.country = "Iran";
       },
       err::kDebtorNumberOutOfRange, 9},
      {"direct debit 2", [](auto& d) { d.directDebit = 2; }, err::kDebtorNumberOutOfRange, 24},
      {"direct debit -1", [](auto& d) { d.directDebit = -1; }, err::kDebtorNumberOutOfRange, 24},
      {"two faults: the first counts",
       [](auto& d) {
         // The later argument, 24, is spoiled first, yet 10 must be reported: the order of the
         // arguments decides, not the kind of fault.
         d.directDebit = 5;
         d.city = "a\tb";
       },
       err::kDebtorForbiddenChar, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record per case keeps one case's fault from showing up in the next.
    Books::Debtor d = Valid();
    c.spoil(d);
    const auto refusal = CheckDebtor(d);
    // Stops the test here if nothing was refused, since the next lines read through the optional.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->number, c.number);
    EXPECT_EQ(refusal->field, c.argument);
  }
}

TEST(DebtorChecks, AcceptsWhatTheModuleSends) {
  EXPECT_FALSE(CheckDebtor(Valid()).has_value());
  Books::Debtor d = Valid();
  // Zero is allowed in each of these number fields, so only negative values fall below the range.
  d.postcode = 0;  // an empty PLZ
  d.termDays = d.discountDays = d.discountHundredths = 0;
  d.directDebit = 0;
  d.designation = std::string(host_limits::kMaxTextBytes, 'x');
  EXPECT_FALSE(CheckDebtor(d).has_value());
  // Blanks around a visible character do no harm; the record is changed step by step from here on,
  // and earlier values stay in place.
  d.designation = " x ";
  EXPECT_FALSE(CheckDebtor(d).has_value());
  // The ends of each range: a whole discount, the highest German code, a ZIP+4 abroad and a
  // six-digit code abroad.
  d.discountHundredths = 10000;
  // The country is still DE, so this is the top of the five-digit range; 100000 is refused in the
  // table above.
  d.postcode = 99999;
  EXPECT_FALSE(CheckDebtor(d).has_value());
  d.country = "USA";
  d.postcode = 999999999;
  EXPECT_FALSE(CheckDebtor(d).has_value());
  d.country = "Russland";
  d.postcode = 101000;
  EXPECT_FALSE(CheckDebtor(d).has_value());
  // Country and postcode go back together: 101000 would be refused for DE and hide what the
  // designations below are meant to show.
  d.country = "DE";
  d.postcode = 0;
  // Beside invisible characters, one that shows is a designation; so is a lone mark of the
  // Arabic script, which has no White_Space and is no format character.
  for (const char* shows :
       {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE3\x80\x80\xE5\xB1\xB1", "\xE2\x80\x8E\xD8\xB9"}) {
    d.designation = shows;
    EXPECT_FALSE(CheckDebtor(d).has_value()) << shows;
  }
}

TEST(DebtorChecks, ErrorTextsNameTheArgument) {
  // The third value is the argument's position and is written into the sentence.
  EXPECT_EQ(err::ErrorText({err::kDebtorForbiddenChar, 0, 10}),
            "Argument 10 der Debitorenanlage enthält ein unzulässiges Zeichen (ein "
            "Steuerzeichen, auch eines der Schreibrichtung, einen Zeilen- oder Absatztrenner, ein "
            "Nichtzeichen oder kein gültiges UTF-8).");
  EXPECT_EQ(err::ErrorText({err::kDebtorTextTooLong, 0, 2}),
            "Argument 2 der Debitorenanlage ist länger als 4000 Bytes.");
  // Position 0 stands for no particular argument, so the sentence begins with "Ein Argument"
  // instead of showing a 0.
  EXPECT_EQ(err::ErrorText({err::kDebtorNumberOutOfRange, 0, 0}),
            "Ein Argument der Debitorenanlage liegt außerhalb des erlaubten Bereichs "
            "(Postleitzahl in Deutschland höchstens fünf-, sonst höchstens neunstellig; Tage "
            "nicht negativ; Skonto 0 bis 100,00 %; Kennzeichen 0 oder 1).");
}

// Every failure of a handler becomes a named error reply with a message, never an abort.
TEST(FailureReply, EveryExceptionBecomesAReply) {
  // Failures are held as exception_ptr so that one table can carry unrelated types, even an int,
  // which has no what() to take a message from.
  struct Case {
    std::exception_ptr failure;
    const char* name;
    const char* says;
  };
  // A failure of the database and a lack of memory have names of their own; the others here share
  // the internal one. The message carries the exception's text except for bad_alloc and the int,
  // which get German wording.
  const Case cases[] = {
      {std::make_exception_ptr(SqliteError("disk full")), "Quorva.Error.Books", "disk full"},
      {std::make_exception_ptr(std::bad_alloc()), "Quorva.Error.OutOfMemory", "Speicher"},
      {std::make_exception_ptr(std::length_error("too long")), "Quorva.Error.Internal", "too long"},
      // Only the host's own refusal of a call is the caller's fault, not any library's.
      {std::make_exception_ptr(std::invalid_argument("stoi")), "Quorva.Error.Internal", "stoi"},
      {std::make_exception_ptr(42), "Quorva.Error.Internal", "unbekannte Ausnahme"},
  };
  for (const Case& c : cases) {
    // The failure is handed over as a pointer and comes back as a value, so nothing may be thrown
    // out of this call.
    const FailureReply reply = DescribeFailure(c.failure);
    EXPECT_EQ(reply.name, c.name);
    EXPECT_NE(reply.message.find(c.says), std::string::npos) << reply.message;
  }
}
