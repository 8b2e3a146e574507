#pragma once

#include "import/StatementTable.h"
