#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// Whole-file reads and atomic whole-file writes for the configuration files.

enum class FileRead { Ok, Missing, Unreadable };

// Reads every byte of the file into bytes. Missing: nothing exists at path; Unreadable: something
// exists but cannot be read as a file (a folder, no permission, a read error, a symbolic link to
// nothing: ConfigFault::DanglingLink), and error says why.
FileRead ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                       std::error_code& error);
FileRead ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a new file beside path, flushes it to the disk and renames it over path, so
// that a reader, a crash or a full disk leaves either the old or the new file, never a part. A
// symbolic link is followed and its target replaced; a link to nothing is left alone
// (ConfigFault::DanglingLink). An existing file keeps its permissions, and its owner and group
// where the user may set them; one that may not be written is left alone (permission_denied). On
// failure error says why and nothing at path has changed. After a write, the temporary files that
// earlier writes to path left when they were killed midway are removed: those of processes that no
// longer run.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           std::error_code& error);
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the file at path with these bytes, whole or not at all, unless something exists there
// already (error file_exists; it is left as it is, even when other processes create it at the
// same moment). False, with the reason in error, when it was not created.
bool CreateFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                          std::error_code& error);
