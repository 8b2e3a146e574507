#pragma once

#include "app/MemoryFields.h"
