/*
 * Starts programs with posix_spawn and turns their end into an exit code. SpawnProcess builds the
 * argument and environment arrays and redirects the output; RunProcess adds temporary files for
 * both streams and waits. A pid from SpawnProcess has to be collected by StopProcess or by
 * HasExited returning true, or the ended child stays a zombie.
 */
#include "support/ChildProcess.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  // An inherited entry is dropped when extra holds the same name, since a lookup in the child
  // could otherwise find the old value first: with PATH=/bin inherited and PATH=/x in extra, just
  // PATH=/x goes in.
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& e : extra)
      if (e.substr(0, e.find('=')) == name) replaced = true;
    if (!replaced) merged.push_back(text);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The pointers refer into texts, which must outlive them and stay unchanged; the closing null ends
// the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

pid_t SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   int stdoutFd, const std::string& stderrPath) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(extraEnv);
  auto argPointers = Pointers(args);
  auto envPointers = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  if (!stderrPath.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args.at(0).c_str(), &actions, nullptr, argPointers.data(),
                             envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args.at(0));
  return pid;
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv) {
  TempFolder folder;
  const std::string outPath = folder.Path() + "/out";
  const std::string errPath = folder.Path() + "/err";
  // O_CLOEXEC keeps this descriptor out of the child, whose standard output is the copy made by
  // dup2, which does not carry the flag.
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (outFd < 0) throw std::runtime_error("cannot create " + outPath);
  pid_t pid = 0;
  try {
    pid = SpawnProcess(argv, extraEnv, outFd, errPath);
  } catch (...) {
    close(outFd);
    throw;
  }
  close(outFd);
  int status = 0;
  // A signal handled in this process can interrupt the wait, so EINTR repeats it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return {ExitCodeOf(status), ReadBytes(outPath), ReadBytes(errPath)};
}

int StopProcess(pid_t pid) {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ExitCodeOf(status);
}

bool HasExited(pid_t pid, int& exitCode) {
  int status = 0;
  // WNOHANG yields 0 while the child runs and -1 on an error; both give false and leave exitCode
  // as it was.
  if (waitpid(pid, &status, WNOHANG) != pid) return false;
  exitCode = ExitCodeOf(status);
  return true;
}
