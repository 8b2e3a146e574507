/*
 * Works out where the session service file goes and what it says, without touching the disk
 * itself. Contents passes the program and books paths through ExecArgument, which quotes with
 * QuoteArgument first and doubles backslashes second.
 */
#include "ServiceFile.h"

#include <cstdlib>

#include "contract/BusNames.h"

namespace service_file {

std::optional<std::filesystem::path> ServicesFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME, which must also start with a slash.
  if (dataHome && *dataHome == '/') return std::filesystem::path(dataHome) / "dbus-1/services";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local/share/dbus-1/services";
  return std::nullopt;
}

std::filesystem::path FilePath(const std::filesystem::path& folder) {
  return folder / (std::string(contract::kBusName) + ".service");
}

std::string QuoteArgument(const std::string& argument) {
  const bool plain = !argument.empty() &&
                     argument.find_first_of(" \t\n'\"\\$`*?[]#~=%;&|<>(){}") == std::string::npos;
  if (plain) return argument;
  std::string quoted = "'";
  for (char c : argument) {
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens: it's becomes 'it'\''s', which ExecArgument turns into 'it'\\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string ExecArgument(const std::string& argument) {
  const std::string quoted = QuoteArgument(argument);
  std::string escaped;
  escaped.reserve(quoted.size());
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Contents(const std::filesystem::path& program, const std::filesystem::path& books) {
  return "[D-BUS Service]\nName=" + std::string(contract::kBusName) +
         "\nExec=" + ExecArgument(program.string()) + " serve " + ExecArgument(books.string()) +
         "\n";
}

}  // namespace service_file
