#pragma once

#include <sys/types.h>

#include <string>

#include "support/TempFolder.h"

// A private D-Bus session bus for one test or benchmark: its own dbus-daemon, whose only
// service folder is DataHome()/dbus-1/services (so `quorva register` with XDG_DATA_HOME set to
// DataHome() makes the host "installed" on this bus alone). Every process it starts, it stops
// by process id; the destructor stops the host, then the bus.
class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& Address() const { return address_; }
  const std::string& DataHome() const { return dataHome_; }
  // DBUS_SESSION_BUS_ADDRESS and XDG_DATA_HOME for programs that should use this bus.
  std::string AddressEnv() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }
  std::string DataHomeEnv() const { return "XDG_DATA_HOME=" + dataHome_; }

  // Asks the bus whether `name` has an owner (a separate dbus-send, no library state).
  bool NameHasOwner(const std::string& name) const;
  // Makes the bus read its service folder again, after a service file was written or removed.
  void ReloadConfig() const;

  // Starts `quorva serve books` on this bus and waits until it owns Quorva.Document. Throws
  // std::runtime_error with the host's error output when it ends or does not get there.
  void StartHost(const std::string& booksPath);
  // Stops the host by its process id; returns its exit code (-1: ended by a signal).
  int StopHost();
  pid_t HostPid() const { return hostPid_; }
  // Waits up to `seconds` for the host to end by itself; true with its exit code when it did.
  bool WaitForHostExit(int seconds, int& exitCode);
  // Waits up to 30 s for a host that was killed or is ending: until it has ended and the bus no
  // longer names it, so that a new one can take the name. Throws std::runtime_error otherwise.
  void AwaitHostGone();
  // Stops the bus daemon alone, leaving the host running (to test a lost connection).
  void StopDaemon();

 private:
  std::string Call(const std::string& method, const std::string& argument) const;

  TempFolder folder_;
  std::string dataHome_;
  std::string address_;
  pid_t daemonPid_ = -1;
  pid_t hostPid_ = -1;
};

// A host program of this build: the quorva executable.
const char* QuorvaExecutable();
