#include "Schema.h"

#include <string>

namespace {

// The books of today (version 7), as new books are made. Books made by an earlier version reach
// the same layout through the steps below; a change here needs a new step, and the schema test
// compares the two.
constexpr const char* kTables = R"sql(
CREATE TABLE books (id INTEGER PRIMARY KEY CHECK (id = 1), booking_year INTEGER NOT NULL,
  last_batch INTEGER NOT NULL DEFAULT 0);
CREATE TABLE accounts (
  number INTEGER PRIMARY KEY, name TEXT NOT NULL, balance_cents INTEGER NOT NULL DEFAULT 0,
  reserved_2 INTEGER NOT NULL DEFAULT 0, reserved_3 INTEGER NOT NULL DEFAULT 0,
  ignore_tax_key INTEGER NOT NULL DEFAULT 0, reserved_5 INTEGER NOT NULL DEFAULT 0,
  tax_key INTEGER NOT NULL DEFAULT 0, reserved_7 INTEGER NOT NULL DEFAULT 0,
  reserved_8 INTEGER NOT NULL DEFAULT 0, reserved_text_9 TEXT NOT NULL DEFAULT '',
  reserved_text_10 TEXT NOT NULL DEFAULT '', reserved_11 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE ranges (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
  next_number INTEGER NOT NULL);
CREATE TABLE batch (
  id INTEGER PRIMARY KEY, batch_number INTEGER NOT NULL, line INTEGER NOT NULL,
  original TEXT NOT NULL, split INTEGER NOT NULL, booking_date TEXT NOT NULL,
  entry_date TEXT NOT NULL, range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, reserved_text_10 TEXT NOT NULL, reserved_text_11 TEXT NOT NULL,
  currency TEXT NOT NULL);
CREATE TABLE debtors (
  number INTEGER PRIMARY KEY, arg1 INTEGER NOT NULL,
  designation TEXT NOT NULL, customer_number TEXT NOT NULL, salutation TEXT NOT NULL,
  company TEXT NOT NULL, name TEXT NOT NULL, addition TEXT NOT NULL, street TEXT NOT NULL,
  postcode TEXT NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,
  contact_person TEXT NOT NULL, phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  bank TEXT NOT NULL, bank_code TEXT NOT NULL, account_number TEXT NOT NULL,
  iban_swift TEXT NOT NULL, term_days INTEGER NOT NULL, discount_days INTEGER NOT NULL,
  discount_hundredths INTEGER NOT NULL, notes TEXT NOT NULL, direct_debit INTEGER NOT NULL);
CREATE TABLE posted_codes (id INTEGER PRIMARY KEY, code TEXT NOT NULL,
  batch_number INTEGER NOT NULL, range TEXT NOT NULL, document_number INTEGER NOT NULL,
  gross_cents INTEGER);
CREATE INDEX posted_codes_by_code ON posted_codes (code);
CREATE INDEX posted_codes_by_batch ON posted_codes (batch_number);
CREATE TABLE journal (
  id INTEGER PRIMARY KEY, batch_number INTEGER NOT NULL, line INTEGER NOT NULL,
  original TEXT NOT NULL, split INTEGER NOT NULL, booking_date TEXT NOT NULL,
  entry_date TEXT NOT NULL, range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, reserved_text_10 TEXT NOT NULL, reserved_text_11 TEXT NOT NULL,
  currency TEXT NOT NULL, journalized_on TEXT NOT NULL);
CREATE INDEX journal_by_batch ON journal (batch_number);
)sql";

// The steps, each written out in full as it was when its version was made. A step is never
// changed afterwards and shares no text with the tables above: books on disk went through it
// exactly as it stood.

// Version 0 to 1: the account columns of GetAccountInfo's outputs that the module does not read
// take the contract's names for them.
constexpr const char* kNameReservedOutputs = R"sql(
ALTER TABLE accounts RENAME COLUMN out2 TO reserved_2;
ALTER TABLE accounts RENAME COLUMN out3 TO reserved_3;
ALTER TABLE accounts RENAME COLUMN out5 TO reserved_5;
ALTER TABLE accounts RENAME COLUMN out7 TO reserved_7;
ALTER TABLE accounts RENAME COLUMN out8 TO reserved_8;
ALTER TABLE accounts RENAME COLUMN out9 TO reserved_text_9;
ALTER TABLE accounts RENAME COLUMN out10 TO reserved_text_10;
ALTER TABLE accounts RENAME COLUMN out11 TO reserved_11;
)sql";

// Version 1 to 2: debtors keep the postcode as text, so that a German code keeps its leading zero.
// SQLite cannot change a column's type; the table is built anew with the same rows.
constexpr const char* kPostcodeAsText = R"sql(
CREATE TABLE debtors_v2 (
  number INTEGER PRIMARY KEY, arg1 INTEGER NOT NULL,
  designation TEXT NOT NULL, customer_number TEXT NOT NULL, salutation TEXT NOT NULL,
  company TEXT NOT NULL, name TEXT NOT NULL, addition TEXT NOT NULL, street TEXT NOT NULL,
  postcode TEXT NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,
  contact_person TEXT NOT NULL, phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  bank TEXT NOT NULL, bank_code TEXT NOT NULL, account_number TEXT NOT NULL,
  iban_swift TEXT NOT NULL, term_days INTEGER NOT NULL, discount_days INTEGER NOT NULL,
  discount_hundredths INTEGER NOT NULL, notes TEXT NOT NULL, direct_debit INTEGER NOT NULL);
INSERT INTO debtors_v2 (number, arg1, designation, customer_number, salutation, company, name,
  addition, street, postcode, city, country, contact_person, phone, fax, email, bank, bank_code,
  account_number, iban_swift, term_days, discount_days, discount_hundredths, notes, direct_debit)
SELECT number, arg1, designation, customer_number, salutation, company, name,
  addition, street, postcode, city, country, contact_person, phone, fax, email, bank, bank_code,
  account_number, iban_swift, term_days, discount_days, discount_hundredths, notes, direct_debit
FROM debtors;
DROP TABLE debtors;
ALTER TABLE debtors_v2 RENAME TO debtors;
)sql";

// Version 2 to 3: the transaction code of every row that PostBatch stored, with the batch (its
// call) and the range and number it was posted under. Looked up by code when a statement is
// loaded again, and removed by call with its batch.
constexpr const char* kPostedCodes = R"sql(
CREATE TABLE posted_codes (id INTEGER PRIMARY KEY, code TEXT NOT NULL, call INTEGER NOT NULL,
  range TEXT NOT NULL, document_number INTEGER NOT NULL);
CREATE INDEX posted_codes_by_code ON posted_codes (code);
CREATE INDEX posted_codes_by_call ON posted_codes (call);
)sql";

// Version 3 to 4: the number of the last batch ever stored. A new batch takes the next one, so
// the number of a removed batch is never given again.
constexpr const char* kLastBatch = R"sql(
ALTER TABLE books ADD COLUMN last_batch INTEGER NOT NULL DEFAULT 0;
UPDATE books SET last_batch = (SELECT COALESCE(MAX(call), 0) FROM batch);
)sql";

// Version 4 to 5: the columns of the stored lines and codes say what they hold: the batch's
// number, and the texts of record fields 10 and 11, which callers may fill and the books keep
// unread. The index on the batch takes the column's name.
constexpr const char* kNameBatchColumns = R"sql(
ALTER TABLE batch RENAME COLUMN call TO batch_number;
ALTER TABLE batch RENAME COLUMN field10 TO reserved_text_10;
ALTER TABLE batch RENAME COLUMN field11 TO reserved_text_11;
ALTER TABLE posted_codes RENAME COLUMN call TO batch_number;
DROP INDEX posted_codes_by_call;
CREATE INDEX posted_codes_by_batch ON posted_codes (batch_number);
)sql";

// Version 5 to 6: a posted row's gross amount beside its code, because rows that undo each other
// (a payout and its reversal, a hold and its release) share one code. The codes stored before
// keep no amount (NULL) and go on answering for every row of their code.
constexpr const char* kPostedGross = R"sql(
ALTER TABLE posted_codes ADD COLUMN gross_cents INTEGER;
)sql";

// Version 6 to 7: the journal. Journalizing moves a batch's lines here and adds them to the
// account balances; from then on they can no longer be removed.
constexpr const char* kJournal = R"sql(
CREATE TABLE journal (
  id INTEGER PRIMARY KEY, batch_number INTEGER NOT NULL, line INTEGER NOT NULL,
  original TEXT NOT NULL, split INTEGER NOT NULL, booking_date TEXT NOT NULL,
  entry_date TEXT NOT NULL, range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, reserved_text_10 TEXT NOT NULL, reserved_text_11 TEXT NOT NULL,
  currency TEXT NOT NULL, journalized_on TEXT NOT NULL);
CREATE INDEX journal_by_batch ON journal (batch_number);
)sql";

// Step i takes the books from version i to version i + 1.
constexpr const char* kSteps[] = {kNameReservedOutputs, kPostcodeAsText,   kPostedCodes,
                                  kLastBatch,           kNameBatchColumns, kPostedGross,
                                  kJournal};
static_assert(std::size(kSteps) == schema::kVersion);

int Version(Database& db) {
  Statement s(db.Handle(), "PRAGMA user_version");
  s.Step();
  return static_cast<int>(s.Int(0));
}

void SetVersion(Database& db, int version) {
  // PRAGMA takes no bound parameters; the number is this program's own.
  db.Execute("PRAGMA user_version = " + std::to_string(version));
}

bool HoldsBooks(Database& db) {
  Statement s(db.Handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'books'");
  return s.Step();
}

std::string UnknownVersionMessage(int version) {
  const std::string known = "; dieses quorva kennt die Versionen 0 bis " +
                            std::to_string(schema::kVersion) + ". Die Datei wurde nicht verändert.";
  if (version > schema::kVersion)
    return "Die Bücher haben die Schemaversion " + std::to_string(version) +
           " eines neueren quorva" + known;
  return "Die Bücher haben die Schemaversion " + std::to_string(version) +
         ", die kein quorva schreibt" + known;
}

}  // namespace

namespace schema {

UnknownVersion::UnknownVersion(int version)
    : SqliteError(UnknownVersionMessage(version)), version_(version) {}

void Create(Database& db) {
  db.Execute(kTables);
  SetVersion(db, kVersion);
}

int CheckedVersion(Database& db) {
  const int version = Version(db);
  // The steps are indexed by the version: one they do not know must not reach them.
  if (version < 0 || version > kVersion) throw UnknownVersion(version);
  if (!HoldsBooks(db)) throw SqliteError("the file holds no books");
  return version;
}

void Migrate(Database& db) {
  if (CheckedVersion(db) == kVersion) return;

  Transaction transaction(db);
  // Again: another process may have migrated before the lock was ours.
  int version = CheckedVersion(db);
  if (version == kVersion) return;
  for (; version < kVersion; ++version) db.Execute(kSteps[version]);
  SetVersion(db, kVersion);
  transaction.Commit();
}

}  // namespace schema
