#pragma once

#include <string>

#include "import/ExportLayouts.h"

// The user section of a first-start settings file after the layout's preset was taken, as the
// program writes it: the block the guide prints and ships as docs/*.ini. Empty when it could not
// be written.
std::string PresetBlock(ExportLayout layout);
