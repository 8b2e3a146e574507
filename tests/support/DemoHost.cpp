/*
 * Makes demo books with the quorva program and reads them back with sqlite3, each run as a child
 * process. The books must exist before the bus starts the host on them.
 */
#include "support/DemoHost.h"

#include <sstream>
#include <stdexcept>

#include "support/ChildProcess.h"

DemoHost::DemoHost() {
  const ProcessResult init =
      RunProcess({QuorvaExecutable(), "init", books, "--year", "2012", "--demo"});
  if (init.exitCode != 0) throw std::runtime_error("quorva init failed: " + init.err);
  bus.StartHost(books);
}

BooksState ReadBooksState(const std::string& books) {
  const ProcessResult read =
      RunProcess({"/usr/bin/sqlite3", books,
                  "SELECT COUNT(*) FROM batch; SELECT next_number FROM ranges WHERE name = 'RE'; "
                  "SELECT COUNT(*) FROM posted_codes; PRAGMA integrity_check;"});
  if (read.exitCode != 0) throw std::runtime_error("sqlite3 cannot read the books: " + read.err);
  BooksState state;
  std::istringstream out(read.out);
  // The values arrive in the order of the SELECTs, so the two orders must change together.
  out >> state.lines >> state.nextNumber >> state.codes >> state.integrity;
  return state;
}
