#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts that callers hand to the host are stored and printed again, so they must not carry what a
// terminal or a line-based reader would act on.
namespace text_checks {

// The byte position of the first character that a stored text must not hold: a control character
// (below 0x20, DEL, the C1 controls U+0080 to U+009F), the line and paragraph separators U+2028
// and U+2029, a noncharacter (U+FDD0 to U+FDEF, U+xxFFFE, U+xxFFFF), or a byte that is not valid
// UTF-8. Nothing when the text is clean.
std::optional<std::size_t> FindForbiddenChar(std::string_view utf8);

// True when the text holds nothing but blanks, tabs and no-break spaces (or nothing at all).
bool IsBlank(std::string_view utf8);

// The text with every forbidden character written as an escape: \xNN for a single byte, \u{XXXX}
// for a longer character. Clean texts come back unchanged.
std::string EscapeForbidden(std::string_view utf8);

}  // namespace text_checks
