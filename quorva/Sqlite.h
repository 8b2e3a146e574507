#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A thin owner of an SQLite connection and its statements. Every value reaches SQL through a
// bound parameter; SQL text is only ever made of this program's own literals.

class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQLite.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  // Binds without a copy: the text must stay alive until the statement is stepped and reset.
  Statement& BindView(int index, std::string_view text);
  Statement& BindNull(int index);
  // The index of a named parameter (":name"); throws SqliteError when the statement has none.
  int ParameterIndex(const std::string& name) const;

  bool Step();   // true: a row is ready
  void Run();    // steps a statement that returns no rows
  void Reset();  // for the next set of parameters

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  Statement& BindText(int index, std::string_view text, sqlite3_destructor_type keep);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  // ReadOnly opens an existing file that this connection never writes, nor its journal mode.
  // Immutable too, and it also takes no locks and makes no WAL index beside the file: only for a
  // file that nobody writes while it is open.
  enum class Mode { OpenExisting, CreateNew, ReadOnly, Immutable };
  Database(const std::string& path, Mode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  Database(Database&& other) noexcept;
  Database& operator=(Database&&) = delete;

  // A connection to a database in memory that holds what this one holds now.
  Database CopyToMemory();

  void Execute(std::string_view sql);  // literal SQL without parameters only
  sqlite3* Handle() const { return db_; }

 private:
  Database() = default;
  // Opens path with SQLite's flags; the connection is db_ when this returns.
  void Open(const std::string& path, int flags);

  sqlite3* db_ = nullptr;
};

// One snapshot for many reads: statements inside it skip taking and releasing a read lock each.
// Takes no write lock; ends when left.
class ReadTransaction {
 public:
  explicit ReadTransaction(Database& db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Database& db_;
};

// Commits when Commit() is called; rolls back when left without it.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};
