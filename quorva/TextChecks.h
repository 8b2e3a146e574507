#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "contract/ForbiddenChars.h"

// Texts that callers hand to the host are stored and printed again, so they must not carry what a
// terminal or a line-based reader would act on.
namespace text_checks {

// The byte position of the first character that a stored text must not hold (see
// contract/ForbiddenChars.h); nothing when the text is clean.
using forbidden_chars::FindForbiddenChar;

// True when the text holds nothing but blanks, tabs and no-break spaces (or nothing at all).
bool IsBlank(std::string_view utf8);

// The text with every forbidden character written as an escape: \xNN for a single byte, \u{XXXX}
// for a longer character. Clean texts come back unchanged.
std::string EscapeForbidden(std::string_view utf8);

}  // namespace text_checks
