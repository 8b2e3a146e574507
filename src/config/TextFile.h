#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whole-file reads and atomic whole-file writes for the configuration files.

enum class FileRead { Ok, Missing, Unreadable };

// Reads every byte of the file into bytes. Missing: nothing exists at path; Unreadable: something
// exists but cannot be read as a file (a folder, no permission, a read error).
FileRead ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a new file beside path and renames it over path, so that a reader sees either
// the old or the new file, never a part. A symbolic link is followed and its target replaced. An
// existing file keeps its permissions; one that may not be written is left alone (false).
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);
