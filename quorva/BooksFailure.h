#pragma once

#include <string>

#include "Sqlite.h"

// The line that tells the user why books could not be used, without the program's name in front:
// `doing` names what failed ("cannot read the books"). Books of a version this quorva does not
// know are told in German, as a sentence of their own after the path.
std::string DescribeBooksFailure(const std::string& doing, const std::string& path,
                                 const SqliteError& error);
