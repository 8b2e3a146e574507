#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The D-Bus session service file that makes the host "installed": the bus can then name the
// program that owns Quorva.Document, although the module itself never starts it.
namespace service_file {

// $XDG_DATA_HOME/dbus-1/services, or ~/.local/share/dbus-1/services; nothing without either.
std::optional<std::filesystem::path> ServicesFolder();

std::filesystem::path FilePath(const std::filesystem::path& folder);  // .../Quorva.Document.service

// The file's text for `program serve books`, both absolute.
std::string Contents(const std::filesystem::path& program, const std::filesystem::path& books);

// One argument of the file's Exec line, quoted when it holds anything the bus's parser would cut.
std::string QuoteArgument(const std::string& argument);

}  // namespace service_file
