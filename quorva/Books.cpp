#include "Books.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "FieldColumns.h"
#include "Postcode.h"
#include "Schema.h"
#include "contract/AccountInfoFields.h"
#include "contract/DebtorFields.h"

namespace {

struct DemoAccount {
  std::int32_t number;
  const char* name;
  std::int16_t taxKey;
  std::int64_t balanceCents;
};

// A small German chart that the module's default accounts fit.
constexpr DemoAccount kDemoAccounts[] = {
    {1000, "Kasse", 0, 35050},
    {1200, "Bank", 0, 1520000},
    {1210, "PayPal", 0, 123456},
    {1360, "Geldtransit", 0, 0},
    {3400, "Wareneingang 19 % Vorsteuer", 9, 0},
    {4970, "Nebenkosten des Geldverkehrs", 0, 0},
    {4980, "Betriebsbedarf", 0, 0},
    {8300, "Erlöse 7 % USt", 2, 0},
    {8400, "Erlöse 19 % USt", 3, 0},
};
constexpr std::pair<const char*, std::int32_t> kDemoRanges[] = {{"RE", 170}, {"PP", 1}, {"BA", 1}};

void InsertDemo(Database& db) {
  Statement account(db.Handle(),
                    "INSERT INTO accounts (number, name, tax_key, balance_cents) "
                    "VALUES (?1, ?2, ?3, ?4)");
  for (const auto& a : kDemoAccounts) {
    account.Bind(1, a.number).Bind(2, a.name).Bind(3, a.taxKey).Bind(4, a.balanceCents).Run();
    account.Reset();
  }
  Statement range(db.Handle(), "INSERT INTO ranges (name, next_number) VALUES (?1, ?2)");
  for (const auto& [name, next] : kDemoRanges) {
    range.Bind(1, name).Bind(2, next).Run();
    range.Reset();
  }
}

// Only their fields' names are read: the column lists of the statements below.
const Books::Account kAccountShape;
const Books::Debtor kDebtorShape;

// An account's own columns, then its GetAccountInfo outputs.
const std::string& AccountQuery() {
  static const std::string query =
      contract::WithAccountInfoFields(kAccountShape, [](const auto&... f) {
        return std::string("SELECT number, balance_cents, ") + field_columns::Names(f...) +
               " FROM accounts ";
      });
  return query;
}

Books::Account ReadAccount(const Statement& s) {
  Books::Account a;
  a.number = static_cast<std::int32_t>(s.Int(0));
  a.balanceCents = s.Int(1);
  contract::WithAccountInfoFields(a, [&](const auto&... f) { field_columns::Read(s, 2, f...); });
  return a;
}

const std::string& DebtorInsert() {
  static const std::string insert = contract::WithDebtorFields(kDebtorShape, [](const auto&... f) {
    return std::string("INSERT INTO debtors (number, ") + field_columns::Names(f...) +
           ") VALUES (:number, " + field_columns::Parameters(f...) + ")";
  });
  return insert;
}

const std::string& DebtorQuery() {
  static const std::string query = contract::WithDebtorFields(kDebtorShape, [](const auto&... f) {
    // The postcode once more at the end, as the text the books keep.
    return std::string("SELECT number, ") + field_columns::Names(f...) +
           ", postcode FROM debtors ORDER BY number";
  });
  return query;
}

}  // namespace

void Books::Create(const std::string& path, std::int16_t year, bool demo) {
  if (std::filesystem::exists(path)) throw SqliteError(path + " exists already");
  Database db(path, Database::Mode::CreateNew);
  db.Execute("PRAGMA journal_mode=WAL");
  Transaction transaction(db);
  schema::Create(db);
  Statement(db.Handle(), "INSERT INTO books (id, booking_year) VALUES (1, ?1)").Bind(1, year).Run();
  if (demo) InsertDemo(db);
  transaction.Commit();
}

namespace {

Database OpenForWriting(const std::string& path) {
  Database db(path, Database::Mode::OpenExisting);
  // Before the journal mode changes: a file that is not books of a known version stays as it is.
  schema::CheckedVersion(db);
  db.Execute("PRAGMA journal_mode=WAL");
  // In WAL mode NORMAL keeps the books consistent after a crash and skips the sync per commit that
  // made each document-number increment of a posting run cost milliseconds.
  db.Execute("PRAGMA synchronous=NORMAL");
  db.Execute("PRAGMA foreign_keys=ON");
  schema::Migrate(db);
  return db;
}

// Books in WAL mode are read through an index beside the file (BOOKS-shm), which a reader must be
// able to make when it is missing: in a folder that may not be written that fails. Without a
// BOOKS-wal nobody is writing the books, so they are read as they stand in the file.
Database OpenReadOnly(const std::string& path) {
  Database file(path, Database::Mode::ReadOnly);
  try {
    schema::CheckedVersion(file);
    return file;
  } catch (const schema::UnknownVersion&) {
    throw;
  } catch (const SqliteError&) {
    if (std::filesystem::exists(path + "-wal")) throw;
  }
  Database unshared(path, Database::Mode::Immutable);
  schema::CheckedVersion(unshared);
  return unshared;
}

Database OpenForReading(const std::string& path) {
  Database file = OpenReadOnly(path);
  if (schema::CheckedVersion(file) == schema::kVersion) return file;
  // Books of an older version: the steps run on a copy, so that the file stays as it is.
  Database copy = file.CopyToMemory();
  schema::Migrate(copy);
  return copy;
}

}  // namespace

Books::Books(const std::string& path, Access access)
    : db_(access == Access::ReadOnly ? OpenForReading(path) : OpenForWriting(path)) {
  BookingYear();  // refuses a file that is not books
}

std::int16_t Books::BookingYear() {
  Statement s(db_.Handle(), "SELECT booking_year FROM books WHERE id = 1");
  if (!s.Step()) throw SqliteError("the books hold no booking year");
  return static_cast<std::int16_t>(s.Int(0));
}

std::vector<Books::Range> Books::Ranges() {
  Statement s(db_.Handle(), "SELECT name, next_number FROM ranges ORDER BY id");
  std::vector<Range> ranges;
  while (s.Step()) ranges.push_back({s.Text(0), static_cast<std::int32_t>(s.Int(1))});
  return ranges;
}

std::optional<std::int32_t> Books::DocumentNumber(const std::string& range) {
  Statement s(db_.Handle(), "SELECT next_number FROM ranges WHERE name = ?1");
  s.Bind(1, range);
  if (!s.Step()) return std::nullopt;
  return static_cast<std::int32_t>(s.Int(0));
}

bool Books::IncrementDocumentNumber(const std::string& range) {
  Statement s(
      db_.Handle(),
      "UPDATE ranges SET next_number = next_number + 1 WHERE name = ?1 AND next_number < ?2");
  s.Bind(1, range).Bind(2, std::numeric_limits<std::int32_t>::max()).Run();
  return sqlite3_changes(db_.Handle()) == 1;
}

std::optional<Books::Account> Books::FindAccount(std::int32_t number) {
  Statement s(db_.Handle(), AccountQuery() + "WHERE number = ?1");
  s.Bind(1, number);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::vector<Books::Account> Books::Accounts() {
  Statement s(db_.Handle(), AccountQuery() + "ORDER BY number");
  std::vector<Account> accounts;
  while (s.Step()) accounts.push_back(ReadAccount(s));
  return accounts;
}

RecordContext Books::LookupContext() {
  RecordContext context;
  Statement accounts(db_.Handle(), "SELECT number FROM accounts");
  while (accounts.Step()) context.accounts.insert(static_cast<std::int32_t>(accounts.Int(0)));
  for (auto& range : Ranges()) context.ranges.insert(std::move(range.name));
  return context;
}

void Books::StoreBatch(const std::vector<RecordLine>& lines) {
  if (lines.empty()) return;
  Transaction transaction(db_);
  InsertLines(lines);
  transaction.Commit();
}

Books::PostOutcome Books::PostBatch(const std::vector<RecordLine>& lines, const std::string& range,
                                    std::int32_t firstNumber, std::int32_t count,
                                    const std::vector<std::string>& codes,
                                    std::span<const std::int64_t> grossCents) {
  Transaction transaction(db_);
  if (count > 0) {
    // Read inside the transaction (BEGIN IMMEDIATE): no other writer can move the range
    // between this check and the commit.
    const std::optional<std::int32_t> current = DocumentNumber(range);
    if (!current) return PostOutcome::UnknownRange;
    if (*current != firstNumber) return PostOutcome::RangeMoved;
    if (std::int64_t{firstNumber} + count > std::numeric_limits<std::int32_t>::max())
      return PostOutcome::RangeFull;
    Statement advance(db_.Handle(), "UPDATE ranges SET next_number = ?1 WHERE name = ?2");
    advance.Bind(1, std::int64_t{firstNumber} + count).Bind(2, range).Run();
  }
  if (!lines.empty()) InsertCodes(codes, grossCents, InsertLines(lines), range, firstNumber);
  transaction.Commit();
  return PostOutcome::Stored;
}

std::int64_t Books::InsertLines(const std::vector<RecordLine>& lines) {
  // The books count their batches, so a removed batch's number is not given again.
  Statement next(db_.Handle(),
                 "UPDATE books SET last_batch = last_batch + 1 WHERE id = 1 RETURNING last_batch");
  if (!next.Step()) throw SqliteError("the books hold no books row");
  const std::int64_t batchNumber = next.Int(0);
  Statement insert(db_.Handle(),
                   "INSERT INTO batch (batch_number, line, original, split, booking_date, "
                   "entry_date, range, document_number, text, amount_cents, debit, credit, "
                   "tax_key, reserved_text_10, reserved_text_11, currency) VALUES (?1, ?2, ?3, ?4, "
                   "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                   "?13, ?14, ?15, ?16)");
  std::int64_t lineNumber = 0;
  for (const RecordLine& line : lines) {
    insert.Bind(1, batchNumber).Bind(2, ++lineNumber).BindView(3, line.original);
    insert.Bind(4, std::int64_t{line.split}).BindView(5, line.bookingDate);
    insert.BindView(6, line.entryDate).BindView(7, line.range);
    if (line.documentNumber) insert.Bind(8, *line.documentNumber);
    insert.BindView(9, line.text).Bind(10, line.amountCents);
    if (line.debit) insert.Bind(11, *line.debit);
    insert.Bind(12, line.credit).Bind(13, line.taxKey).BindView(14, line.reservedText10);
    insert.BindView(15, line.reservedText11).BindView(16, line.currency);
    insert.Run();
    insert.Reset();
  }
  return batchNumber;
}

std::vector<std::string> Books::BatchTexts() {
  Statement s(db_.Handle(), "SELECT original FROM batch ORDER BY id");
  std::vector<std::string> texts;
  while (s.Step()) texts.push_back(s.Text(0));
  return texts;
}

std::size_t Books::BatchCount() {
  Statement s(db_.Handle(), "SELECT COUNT(DISTINCT batch_number) FROM batch");
  s.Step();
  return static_cast<std::size_t>(s.Int(0));
}

std::optional<std::int32_t> Books::CreateDebtor(const Debtor& d) {
  Transaction transaction(db_);
  // The lowest number from 10001 up that no account holds yet.
  Statement next(db_.Handle(),
                 "SELECT MIN(n) FROM (SELECT ?1 AS n UNION ALL SELECT number + 1 FROM accounts "
                 "WHERE number >= ?1) WHERE n NOT IN (SELECT number FROM accounts) AND n <= ?2");
  next.Bind(1, kFirstDebtor).Bind(2, std::numeric_limits<std::int32_t>::max());
  if (!next.Step() || next.IsNull(0)) return std::nullopt;
  const auto number = static_cast<std::int32_t>(next.Int(0));

  Statement account(db_.Handle(), "INSERT INTO accounts (number, name) VALUES (?1, ?2)");
  account.Bind(1, number).Bind(2, d.designation).Run();
  Statement insert(db_.Handle(), DebtorInsert());
  insert.Bind(insert.ParameterIndex(":number"), number);
  contract::WithDebtorFields(d, [&](const auto&... f) { field_columns::Bind(insert, f...); });
  insert.Bind(insert.ParameterIndex(":postcode"),
              PostcodeText(std::to_string(d.postcode), d.country));
  insert.Run();
  transaction.Commit();
  return number;
}

std::vector<Books::StoredDebtor> Books::Debtors() {
  Statement s(db_.Handle(), DebtorQuery());
  std::vector<StoredDebtor> debtors;
  while (s.Step()) {
    StoredDebtor stored;
    stored.number = static_cast<std::int32_t>(s.Int(0));
    contract::WithDebtorFields(stored.debtor,
                               [&](const auto&... f) { field_columns::Read(s, 1, f...); });
    // Books of schema version 1 and earlier hold the number.
    stored.postcode = PostcodeText(s.Text(1 + static_cast<int>(contract::kDebtorFieldCount)),
                                   stored.debtor.country);
    debtors.push_back(std::move(stored));
  }
  return debtors;
}

std::string Books::PostcodeText(std::string_view code, std::string_view country) {
  const bool digits =
      !code.empty() && code.size() < postcode::kGermanDigits &&
      std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  // 0 is what the module sends for an empty postcode: no code, not "00000".
  const bool none = code.find_first_not_of('0') == std::string_view::npos;
  if (!digits || none || !postcode::IsGermany(country)) return std::string(code);
  return std::string(postcode::kGermanDigits - code.size(), '0') + std::string(code);
}
