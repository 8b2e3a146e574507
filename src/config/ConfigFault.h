#pragma once

#include <string>
#include <system_error>
#include <type_traits>

// Why a configuration file is left alone that the system would let the program write. The
// messages are the German sentences the user is shown after "Die Datei ... kann nicht gelesen
// werden: ".
enum class ConfigFault {
  // Text, but with none of the sections the program writes: another file, not ours to change.
  ForeignText = 1,
  // A symbolic link to nothing: a write would create a file wherever it points.
  DanglingLink,
};

const std::error_category& ConfigFaultCategory();

inline std::error_code make_error_code(ConfigFault fault) {
  return {static_cast<int>(fault), ConfigFaultCategory()};
}

template <>
struct std::is_error_code_enum<ConfigFault> : std::true_type {};
