#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "contract/ForbiddenChars.h"

// Texts that callers hand to the host are stored and printed again, so they must not carry what a
// terminal or a line-based reader would act on, nor what would make them show other than they are.
namespace text_checks {

// The explicit bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069): they reorder the text that follows them on screen, in the stored text and in
// whatever it is printed beside.
bool IsBidiControl(char32_t c);

// What no text the host takes may hold: the characters of contract/ForbiddenChars.h, and the
// bidirectional controls.
bool IsRefused(char32_t c);

// The byte position of the first refused character or byte that is not valid UTF-8; nothing when
// the text is clean.
std::optional<std::size_t> FindForbiddenChar(std::string_view utf8);

// True when the text shows nothing: it holds only characters of Unicode's White_Space property,
// format characters (general category Cf), default-ignorable code points (Hangul fillers,
// variation selectors, the combining grapheme joiner) and the blank braille pattern U+2800, or
// nothing at all. Not valid UTF-8 is not blank.
bool IsBlank(std::string_view utf8);

// The text with every refused character written as an escape: \xNN for a single byte, \u{XXXX}
// for a longer character. Clean texts come back unchanged.
std::string EscapeForbidden(std::string_view utf8);

}  // namespace text_checks
