/*
 * Probes thread creation with an empty thread, turning std::system_error into BusThreadError.
 */
#include "cli/BusThread.h"

#include <system_error>
#include <thread>

#include "cli/CliRun.h"

void EnsureBusThreadCanStart() {
  try {
    std::thread([] {}).join();
  } catch (const std::system_error& error) {
    throw BusThreadError(error.code().message());
  }
}
