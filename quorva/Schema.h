#pragma once

#include "Sqlite.h"

// The layout of the books and its version, kept in PRAGMA user_version. Books made before the
// version was kept read 0 and are brought up to date when they are opened.
namespace schema {

inline constexpr int kVersion = 7;

// Books whose version this quorva does not know: one made by a newer quorva, or a number that no
// quorva writes (a negative one). The message is German and says that the file was left as it is.
class UnknownVersion : public SqliteError {
 public:
  explicit UnknownVersion(int version);
  int Version() const { return version_; }

 private:
  int version_;
};

// The tables of new, empty books at the current version, inside the caller's transaction.
void Create(Database& db);

// The version of the books, read without writing anything. Throws UnknownVersion for a version
// this quorva does not know and SqliteError for a file that holds no books.
int CheckedVersion(Database& db);

// Brings opened books to the current version, all steps in one transaction, and writes nothing
// when they are current. Throws as CheckedVersion does, before anything is written.
void Migrate(Database& db);

}  // namespace schema
