/*
 * Words the user's message for a books failure, telling an unknown schema version from other
 * SQLite errors by dynamic_cast on the reference.
 */
#include "BooksFailure.h"

#include "Schema.h"

std::string DescribeBooksFailure(const std::string& doing, const std::string& path,
                                 const SqliteError& error) {
  if (dynamic_cast<const schema::UnknownVersion*>(&error)) return path + ": " + error.what();
  return doing + " " + path + ": " + error.what();
}
