#pragma once

#include "Sqlite.h"

// The layout of the books and its version, kept in PRAGMA user_version. Books made before the
// version was kept read 0 and are brought up to date when they are opened.
namespace schema {

inline constexpr int kVersion = 7;

// The tables of new, empty books at the current version, inside the caller's transaction.
void Create(Database& db);

// Brings opened books to the current version, all steps in one transaction, and writes nothing
// when they are current. Throws SqliteError for a file that holds no books and for books of a
// newer quorva.
void Migrate(Database& db);

}  // namespace schema
