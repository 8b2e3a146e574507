#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file's bytes as they are; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with exactly these bytes; false when they could not all be written.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes);
