#pragma once

#include <optional>

#include "Books.h"
#include "HostErrors.h"

// What CreateDebtor refuses before it stores anything, argument by argument in the order of the
// call: a designation that shows nothing (text_checks::IsBlank); a text holding a refused character
// (text_checks::FindForbiddenChar) or longer than host_limits::kMaxTextBytes; a postcode that
// cannot be one of the debtor's country (postcode::Fits); a negative term or discount term; a
// discount outside 0 to 100,00 %; flags (arg1, direct_debit) other than 0 and 1. The refusal
// names the first such argument, counted from 1.
std::optional<host_errors::Refusal> CheckDebtor(const Books::Debtor& debtor);
