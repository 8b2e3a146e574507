#pragma once

#include <ostream>
#include <string>
#include <vector>

// quorva's command line. Exit codes: 0 done, 1 the command failed, 2 the command line is wrong.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// `arguments` excludes the program name; `program` is the running executable's absolute path.
int RunCli(const std::vector<std::string>& arguments, const std::string& program, std::ostream& out,
           std::ostream& err);
