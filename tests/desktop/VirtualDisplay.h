#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/ChildProcess.h"

// An X server of the test's own (Xvfb) on a free display number, stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    try {
      // -displayfd: the server picks a free display and writes its number once it listens.
      pid_ = SpawnProcess(
          {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
          {}, pipeFds[1], "/dev/null");
    } catch (...) {
      close(pipeFds[0]);
      close(pipeFds[1]);
      throw;
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) {
      StopProcess(pid_);
      throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
  }
  ~VirtualDisplay() { StopProcess(pid_); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};
