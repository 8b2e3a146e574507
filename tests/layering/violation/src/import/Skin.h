#pragma once

#include "text/Text.h"
#include "kit/qt/CellTableModel.h"
