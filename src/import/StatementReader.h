#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "import/StatementTable.h"
#include "kit/Progress.h"

// How a statement file read ended.
enum class StatementReadResult {
  Read,        // the table holds every line of the file
  Missing,     // nothing at the path (or an empty path): the table is empty
  CannotOpen,  // not openable as a file, or a read error after opening: the table is empty
};

// Reads the statement file at path into table, which is emptied first. progress, when given, is
// told how far the reading has come; the reading itself is not cancelled.
StatementReadResult ReadStatementTable(const std::filesystem::path& path, StatementTable& table,
                                       Progress* progress = nullptr);

// The file's bytes as text: a file that begins with the UTF-8 byte-order mark is UTF-8 (the mark
// dropped; a byte that is not valid UTF-8 reads as Windows-1252), any other is Windows-1252, one
// character per byte. 0x1A ends the text.
std::string DecodeStatementBytes(std::string bytes);

// The file's bytes into rows, decoded as above.
void SplitStatementBytes(std::string_view bytes, StatementTable& table);

// Cuts decoded text into rows of trimmed fields: a line ends at a line feed (a carriage return
// directly before it goes with it), or, in a text without any line feed, at a carriage return;
// every line is a row (a blank one too), and a final line end adds no row. False, with the table
// empty, for a text larger than a table holds (4 GiB).
bool SplitStatementText(std::string_view text, StatementTable& table);
