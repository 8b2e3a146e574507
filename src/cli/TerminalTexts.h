#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// What the command line says in its own words where the window's text speaks of the window
// (its tool tips, its buttons, a restart of Brisolux). The window keeps its texts.
namespace terminal_text {

// Rows the fill recognised as booked by the host, left out of the run that posted the others.
std::string RowsAlreadyPosted(int rows);

// Why a run posted no row; the one line it then prints.
enum class NothingToPost { NoActiveRow, RepostDeclined };
std::string NothingPosted(NothingToPost why, int alreadyPosted, bool dryRun);

// The host went, broke the connection or let a call's wait run out; outcomeUnknown: during the
// hand-over, so that whether it stored the batch is not known (and how to find out).
std::string HostGone(bool outcomeUnknown);

// An interrupted posting run (Ctrl-C, SIGTERM): before the batch went to the host, and from then
// on.
std::string InterruptedBeforeHandOver();
std::string InterruptedDuringHandOver();

// The run ran out of memory (or of address space under a limit); outcomeUnknown: during the
// hand-over, so that whether the host stored the batch is not known.
std::string OutOfMemory(bool outcomeUnknown);
// The bus connection's thread could not be started, for the reason given.
std::string NoBusThread(const std::string& reason);

// The range the run takes when none is given: the one the window saved at its last close.
std::string SavedRangeTaken(const std::string& range);
std::string NoRange();
std::string UnknownRange(const std::string& range, bool saved);

// The rules file has no rule 1, or cannot be read: its rules do not apply; it stays as it is.
std::string RulesWithoutRuleOne(const std::filesystem::path& rules);
std::string RulesUnreadable(const std::filesystem::path& rules, std::error_code why);
// The settings file does not read as a settings file: the run does not start on guesses.
std::string SettingsUnreadable(const std::filesystem::path& settings, std::error_code why);

}  // namespace terminal_text
