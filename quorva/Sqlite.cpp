/*
 * Wraps SQLite's C handles in objects that release them on destruction and turn error codes into
 * SqliteError. A Database opens the connection; a Statement is prepared on its handle, bound,
 * stepped and then read column by column. The transaction types begin in their constructors and
 * roll back in their destructors, unless Commit has succeeded. Statements and transactions only
 * refer to the connection, so they must end before the Database does.
 */
#include "Sqlite.h"

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed, so the view needs no terminator. On failure SQLite leaves stmt_ null, so
  // nothing leaks although the destructor does not run.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK)
    Fail(db, "prepare");
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

// Parameters count from 1, while the columns that Int, Text and IsNull read count from 0.
Statement& Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text, sqlite3_destructor_type keep) {
  // A default view has no data, which SQLite would bind as NULL rather than as the empty text.
  if (text.data() == nullptr) text = "";
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), keep, SQLITE_UTF8) != SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLite copies the text during the call, so the caller's buffer may go at once.
  return BindText(index, text, SQLITE_TRANSIENT);
}

Statement& Statement::BindView(int index, std::string_view text) {
  // No copy is made: the bytes must stay unchanged until the parameter is bound again, Reset
  // clears it or the statement ends.
  return BindText(index, text, SQLITE_STATIC);
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

int Statement::ParameterIndex(const std::string& name) const {
  // The name includes its prefix character, such as the colon; SQLite answers 0 for an unknown
  // one.
  const int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
  if (index == 0) throw SqliteError("no parameter " + name + " in " + sqlite3_sql(stmt_));
  return index;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "step");
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  // The result is ignored because it only repeats the last step's error, which Step has already
  // thrown.
  sqlite3_reset(stmt_);
  // Bindings survive a reset; clearing them to NULL keeps old values out of the next run.
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const {
  // The text is fetched before its byte count, because the conversion to UTF-8 can change the
  // length. NULL becomes an empty string, which only IsNull can tell apart.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

bool Statement::IsNull(int column) const {
  // Ask before Int or Text: once they convert the value, SQLite leaves its reported type
  // undefined.
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

namespace {

// The file as an SQLite URI with the immutable flag; every byte of the path that a URI would read
// otherwise is written as %XX.
std::string ImmutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    // Unsigned, so that bytes above 0x7F give table indexes from 0 to 15: 0xC3 becomes %C3.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' ||
                       byte == '_' || byte == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  // With this flag SQLite takes no locks and looks for no changes, so the file must stay unchanged
  // while open.
  return uri + "?immutable=1";
}

}  // namespace

Database::Database(const std::string& path, Mode mode) {
  switch (mode) {
    case Mode::OpenExisting:
      // Without the create flag a missing file is an error. NOMUTEX means two threads must not use
      // the connection at once.
      Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
      break;
    case Mode::CreateNew:
      Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
      break;
    case Mode::ReadOnly:
      Open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
      break;
    case Mode::Immutable:
      Open(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
      break;
  }
}

void Database::Open(const std::string& path, int flags) {
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle; its message is copied before closing frees it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    // The copy in CopyToMemory is already constructed, so its destructor would otherwise close the
    // handle again.
    db_ = nullptr;
    throw SqliteError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
}

Database::Database(Database&& other) noexcept : db_(other.db_) {
  other.db_ = nullptr;
}

Database::~Database() {
  sqlite3_close(db_);
}

Database Database::CopyToMemory() {
  Database copy;
  copy.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  // Backup errors are stored in the destination connection, hence copy.db_ in the failures below.
  sqlite3_backup* backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
  if (!backup) Fail(copy.db_, "copy into memory");
  // -1 copies all pages in one step.
  sqlite3_backup_step(backup, -1);
  // finish reports the step's error, if any
  if (sqlite3_backup_finish(backup) != SQLITE_OK) Fail(copy.db_, "copy into memory");
  return copy;
}

void Database::Execute(std::string_view sql) {
  char* error = nullptr;
  // Runs each statement in the text up to the first error; earlier ones stay in effect unless a
  // transaction undoes them.
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw SqliteError(message);
  }
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
  // A plain BEGIN takes no lock yet; the snapshot starts with the first read.
  db_.Execute("BEGIN");
}

ReadTransaction::~ReadTransaction() {
  sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);  // nothing was written
}

Transaction::Transaction(Database& db) : db_(db) {
  // Takes the write lock at once, so what is read inside, such as Migrate's second version check,
  // cannot be changed by another writer.
  db_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Set only after COMMIT succeeds; if that throws, the destructor still rolls back.
  done_ = true;
}
