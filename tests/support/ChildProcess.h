#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starting programs for tests: by absolute path, with extra environment entries
// ("NAME=value", replacing an inherited NAME), never through a shell.

struct ProcessResult {
  int exitCode = -1;  // -1 when killed by a signal
  std::string out, err;
};

// Runs the program to its end and returns its exit code and output.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv = {});

// Starts the program; its standard output goes to `stdoutFd` when not -1, its standard error to
// `stderrPath` when not empty. Throws std::runtime_error when it cannot be started.
pid_t SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   int stdoutFd = -1, const std::string& stderrPath = {});

// Ends a process started by SpawnProcess: SIGTERM, then waits for it. Returns its exit code, or
// -1 when a signal ended it. Does nothing and returns -1 for pid <= 0.
int StopProcess(pid_t pid);

// True, with its exit code, when the process has ended (it is then reaped).
bool HasExited(pid_t pid, int& exitCode);
