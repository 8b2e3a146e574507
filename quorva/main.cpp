/*
 * Hands the arguments, the program's own path and the standard streams to RunCli, whose result
 * becomes the exit code.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "Cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // Reached when the link cannot be read; argv[0] is then taken relative to the current directory.
  if (ec) program = std::filesystem::absolute(argv[0]).string();
  return RunCli(arguments, program, std::cout, std::cerr);
}
