#pragma once

#include <stdexcept>
#include <string>

#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"

// The demo books (quorva init --demo, booking year 2012) in a temporary folder, served by a real
// quorva on a private bus: what the benchmarks over the bus post into.
struct DemoHost {
  DemoHost() {
    if (RunProcess({QuorvaExecutable(), "init", books, "--year", "2012", "--demo"}).exitCode != 0)
      throw std::runtime_error("quorva init failed");
    bus.StartHost(books);
  }

  TempFolder folder;
  std::string books = folder.Path() + "/books.db";
  PrivateBus bus;
};
