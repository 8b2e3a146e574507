/*
 * Runs a dbus-daemon and at most one quorva host as child processes, with their files in a
 * temporary folder. The constructor writes the configuration, starts the daemon and reads the bus
 * address from a pipe; later questions to the bus go through dbus-send with that address. A
 * process id of -1 in hostPid_ or daemonPid_ means that there is no such process, so the methods
 * that see one end or stop it reset the id.
 */
#include "support/PrivateBus.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"

namespace {

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kDbusSend = "/usr/bin/dbus-send";
constexpr auto kStartDeadline = std::chrono::seconds(30);

// The session bus limits of the stock configuration, so that a 15 MB batch passes; its only
// service folder is ours.
std::string BusConfig(const std::string& folder, const std::string& services) {
  // With unix:dir the daemon picks the socket's name inside the folder itself, so the address is
  // known only once it prints it. Both paths enter the XML as they are and must hold no markup
  // characters.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <keep_umask/>\n"
         "  <listen>unix:dir=" +
         folder +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <servicedir>" +
         services +
         "</servicedir>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "  <limit name=\"max_incoming_bytes\">1000000000</limit>\n"
         "  <limit name=\"max_outgoing_bytes\">1000000000</limit>\n"
         "  <limit name=\"max_message_size\">1000000000</limit>\n"
         "  <limit name=\"service_start_timeout\">120000</limit>\n"
         "  <limit name=\"max_replies_per_connection\">50000</limit>\n"
         "</busconfig>\n";
}

// Ends at the newline, at end of file or on a read error; an empty result tells the constructor
// that no address came.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

const char* QuorvaExecutable() {
  return BRISOLUX_QUORVA_EXE;
}

PrivateBus::PrivateBus() {
  dataHome_ = folder_.Path() + "/data";
  const std::string services = dataHome_ + "/dbus-1/services";
  std::filesystem::create_directories(services);
  const std::string config = folder_.Path() + "/bus.conf";
  if (!WriteBytes(config, BusConfig(folder_.Path(), services))) {
    throw std::runtime_error("cannot write the bus configuration " + config);
  }

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  try {
    daemonPid_ =
        SpawnProcess({kDbusDaemon, "--config-file=" + config, "--nofork", "--print-address=1"}, {},
                     pipeFds[1], folder_.Path() + "/daemon.err");
  } catch (...) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    throw;
  }
  // The daemon must hold the only write end: with this one still open, ReadLine would wait forever
  // for a daemon that died without printing.
  close(pipeFds[1]);
  address_ = ReadLine(pipeFds[0]);
  close(pipeFds[0]);
  if (address_.empty()) {
    // A constructor that throws gets no destructor call, so the daemon has to be stopped here.
    StopProcess(daemonPid_);
    throw std::runtime_error("dbus-daemon did not start: " +
                             ReadBytes(folder_.Path() + "/daemon.err"));
  }
}

PrivateBus::~PrivateBus() {
  StopHost();
  StopDaemon();
}

std::string PrivateBus::Call(const std::string& method, const std::string& argument) const {
  std::vector<std::string> args = {kDbusSend,
                                   "--bus=" + address_,
                                   "--print-reply",
                                   "--dest=org.freedesktop.DBus",
                                   "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus." + method};
  if (!argument.empty()) args.push_back(argument);
  const ProcessResult result = RunProcess(args);
  if (result.exitCode != 0)
    throw std::runtime_error("dbus-send " + method + " failed: " + result.err);
  return result.out;
}

bool PrivateBus::NameHasOwner(const std::string& name) const {
  return Call("NameHasOwner", "string:" + name).find("boolean true") != std::string::npos;
}

void PrivateBus::ReloadConfig() const {
  Call("ReloadConfig", {});
}

void PrivateBus::StartHost(const std::string& booksPath) {
  // A second start would overwrite the id, and the first host could no longer be stopped.
  if (hostPid_ > 0) throw std::runtime_error("the host runs already");
  const std::string errPath = folder_.Path() + "/host.err";
  hostPid_ = SpawnProcess({QuorvaExecutable(), "serve", booksPath}, {AddressEnv()}, -1, errPath);
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  // Each round runs a dbus-send process to its end, which spaces the polls without a sleep.
  while (!NameHasOwner("Quorva.Document")) {
    int exitCode = 0;
    if (HasExited(hostPid_, exitCode)) {
      hostPid_ = -1;
      throw std::runtime_error("quorva serve ended with " + std::to_string(exitCode) + ": " +
                               ReadBytes(errPath));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      StopHost();
      throw std::runtime_error("quorva serve did not take its bus name: " + ReadBytes(errPath));
    }
  }
}

int PrivateBus::StopHost() {
  const int code = StopProcess(hostPid_);
  hostPid_ = -1;
  return code;
}

bool PrivateBus::WaitForHostExit(int seconds, int& exitCode) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasExited(hostPid_, exitCode)) {
      hostPid_ = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // poll interval
  }
  // The id stays set, so the host can still be waited for or stopped.
  return false;
}

void PrivateBus::AwaitHostGone() {
  constexpr int kSeconds = 30;
  int exitCode = 0;
  if (hostPid_ > 0 && !WaitForHostExit(kSeconds, exitCode))
    throw std::runtime_error("the host did not end");
  // A process can end before the bus has dropped its connection; StartHost would then take the old
  // owner of the name for the new host. This wait has its own 30 seconds after the first one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
  while (NameHasOwner("Quorva.Document")) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("the bus still names the host that ended");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // poll interval
  }
}

void PrivateBus::StopDaemon() {
  // From here on Call throws, as dbus-send no longer reaches a bus at the address.
  StopProcess(daemonPid_);
  daemonPid_ = -1;
}
