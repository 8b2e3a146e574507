#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Letter case: only A-Z and a-z fold; umlauts, ß and everything else compare exactly.
char LowerAZ(char c);
std::string LowerAZ(std::string_view text);
bool EqualsIgnoreCaseAZ(std::string_view a, std::string_view b);

// The C library's isdigit and isspace in the "C" locale.
bool IsDigit(char c);
bool IsCSpace(char c);
// Where the digits of a number read as strtol and strtod read it start: after C white space and
// one optional sign, which sets negative.
std::size_t SkipCSpaceAndSign(std::string_view text, bool& negative);

// Reads text as a decimal integer: leading white space skipped, an optional sign, then digits up
// to the first other character; no digits give 0. Values beyond 32 bits saturate.
std::int32_t ReadDecimalInt(std::string_view text);

// Removes tab, line feed, vertical tab, form feed, carriage return, blank and no-break space
// (U+00A0, as UTF-8) from both ends.
std::string_view TrimStatementField(std::string_view text);
// Removes blanks and tabs from both ends.
std::string_view TrimBlanks(std::string_view text);

// Encodings: UTF-8 inside the program.
bool IsValidUtf8(std::string_view bytes);
// The length of the valid UTF-8 sequence that starts at position i (1 to 4), or 0 when none does.
std::size_t ValidUtf8Length(std::string_view bytes, std::size_t i);
// Valid UTF-8 sequences as they are and every other byte read as Windows-1252: text that is
// mostly UTF-8 with a few bytes from an 8-bit editor keeps both.
std::string Utf8OrCp1252ToUtf8(std::string_view bytes);
// Windows-1252 bytes to UTF-8 (the five bytes that code page leaves undefined map to U+0081 etc.).
std::string Cp1252ToUtf8(std::string_view bytes);
// Appends the UTF-8 form of one byte read as Windows-1252.
void AppendCp1252(std::string& out, unsigned char byte);
// Stepping through UTF-8: whether a byte continues a character, and the bytes of the character
// that starts at position i (the lead and the continuation bytes that follow it).
bool IsUtf8Continuation(unsigned char byte);
std::size_t Utf8CharLength(std::string_view utf8, std::size_t i);
// The first maxCodePoints code points of a UTF-8 text.
std::string_view CutToCodePoints(std::string_view utf8, std::size_t maxCodePoints);
// The last count code points of a UTF-8 text, or all of it when shorter.
std::string_view LastCodePoints(std::string_view utf8, std::size_t count);
std::size_t CountCodePoints(std::string_view utf8);

// printf-like "%02d".
std::string TwoDigits(int number);
