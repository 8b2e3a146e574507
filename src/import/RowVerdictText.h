#pragma once

#include <string>

#include "import/RowCheck.h"

// The one place where a row verdict becomes the texts the window shows: the "Ok?" cell's tool
// tip, and for the account to complete, its tool tip.
std::string OkToolTip(const RowVerdict& verdict);
// The same, without a new string for each row: a fill notes row after row with the same few
// rules. Valid until the next call on the same thread.
const std::string& OkToolTipText(const RowVerdict& verdict);
// The tool tip of the account cell a note is about.
const std::string& AccountNoteToolTip(const AccountNote& note);
// The "Ok?" mark of an active row: ">" for one that passes, with the number of the rule that
// applies to it (">07"), "?" for one that fails.
std::string OkMark(const RowVerdict& verdict);
