#pragma once

#include <string>

#include "support/PrivateBus.h"
#include "support/TempFolder.h"

// The demo books (quorva init --demo, booking year 2012) in a temporary folder, served by a real
// quorva on a private bus: what the end-to-end tests and the benchmarks over the bus post into.
// Throws std::runtime_error when the books cannot be made or the host does not start.
struct DemoHost {
  DemoHost();

  TempFolder folder;
  std::string books = folder.Path() + "/books.db";
  PrivateBus bus;  // stopped first, with the host on it
};

// What the books hold, read with the sqlite3 program as a second process: the stored record lines,
// the next number of the range "RE", the stored transaction codes and SQLite's integrity check.
struct BooksState {
  long lines = -1, nextNumber = -1, codes = -1;
  std::string integrity;
};

// Throws std::runtime_error when sqlite3 cannot read the books.
BooksState ReadBooksState(const std::string& books);
