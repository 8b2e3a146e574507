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

// One argument for the bus's shell-like split of the Exec line: quoted when it holds anything
// that split would cut or change.
std::string QuoteArgument(const std::string& argument);

// One argument as the Exec line holds it. The bus reads the line twice: the service file's
// parser first turns the escapes \s, \n, \t, \r and \\ into their characters (and ignores the
// whole file at any other backslash sequence), then the shell-like split runs over the result.
// So the quoted argument has each backslash doubled.
std::string ExecArgument(const std::string& argument);

}  // namespace service_file
