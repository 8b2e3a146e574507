#pragma once

#include <string>
#include <system_error>

// Why a settings or rules file could not be read or written, as one German sentence.
std::string FileFaultReason(std::error_code why);
