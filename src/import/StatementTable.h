#pragma once

#include <vector>

#include "text/Fields.h"

// The loaded statement: row 0 holds the field names, table row r + 1 is data row r.
using StatementTable = std::vector<CMyStringArray>;
