#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts in the forms the command line writes: JSON strings, CSV fields, aligned columns. Texts
// are UTF-8; widths count code points.

// text as a JSON string literal, quotation marks included. A byte that is not part of a UTF-8
// character (a file name may hold one) is written as U+FFFD, so the literal is always UTF-8.
std::string JsonString(std::string_view text);
// text as one CSV field (RFC 4180): quoted when it holds a comma, a quotation mark or a line
// break, with quotation marks doubled.
std::string CsvField(std::string_view text);
// Appends text to out, padded with blanks to width code points, on the right (alignLeft) or on
// the left.
void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool alignLeft);
