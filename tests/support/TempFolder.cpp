/*
 * Creates a folder through mkdtemp and deletes its whole tree on destruction.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

TempFolder::TempFolder() {
  std::string pattern = "/tmp/brisolux-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // With the error code a failed removal does not throw from the destructor.
  std::filesystem::remove_all(path_, ec);
}
