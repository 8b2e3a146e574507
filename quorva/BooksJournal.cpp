/*
 * Moves batch lines into the journal and reads back both sides of that move. Journalize works in
 * one transaction: it lists the batches concerned, sums their movements per account, adds the sums
 * to the balances, copies the lines to the journal and then deletes them from the batch. The sums
 * and the copy both read the batch table, so the delete has to come last. BatchMovement applies
 * the same signs to lines still waiting, which makes it a preview of what Journalize will add.
 */
#include <utility>
#include <vector>

#include "Books.h"

namespace {

// What each account gains from the batch lines of `batch` (0: of every batch). A head line names
// its debit account and, but for a sale's head line (credit 0), its credit account; a split line
// names only its credit account.
constexpr const char* kMovements = R"sql(
SELECT account, SUM(cents) FROM (
  SELECT debit AS account, amount_cents AS cents FROM batch
    WHERE debit IS NOT NULL AND (?1 = 0 OR batch_number = ?1)
  UNION ALL
  SELECT credit, -amount_cents FROM batch WHERE credit <> 0 AND (?1 = 0 OR batch_number = ?1))
GROUP BY account
)sql";

// Serves as both the INSERT list and the SELECT list in Journalize, so each value lands in the
// column of its own name. A batch column left out here would be lost when the batch lines are
// deleted.
constexpr const char* kLineColumns =
    "batch_number, line, original, split, booking_date, entry_date, range, document_number, "
    "text, amount_cents, debit, credit, tax_key, reserved_text_10, reserved_text_11, currency";

}  // namespace

std::vector<std::int64_t> Books::Journalize(std::int64_t batch) {
  Transaction transaction(db_);
  std::vector<std::int64_t> batches;
  // Grouping gives each batch once, and its smallest line id puts the batches in stored order.
  Statement which(db_.Handle(),
                  "SELECT batch_number FROM batch WHERE ?1 = 0 OR batch_number = ?1 "
                  "GROUP BY batch_number ORDER BY MIN(id)");
  which.Bind(1, batch);
  while (which.Step()) batches.push_back(which.Int(0));
  // Leaves without Commit, since nothing has been changed.
  if (batches.empty()) return batches;

  // Signed cents per account: a line of 11900 with debit 1200 and credit 8400 yields (1200, 11900)
  // and (8400, -11900).
  std::vector<std::pair<std::int64_t, std::int64_t>> movements;
  Statement sums(db_.Handle(), kMovements);
  sums.Bind(1, batch);
  while (sums.Step()) movements.emplace_back(sums.Int(0), sums.Int(1));
  Statement add(db_.Handle(),
                "UPDATE accounts SET balance_cents = balance_cents + ?2 WHERE number = ?1");
  for (const auto& [account, cents] : movements) {
    add.Bind(1, account).Bind(2, cents).Run();
    add.Reset();
  }

  // ORDER BY id inserts the lines in stored order, which JournalTexts relies on when it sorts by
  // the journal's own id.
  Statement move(db_.Handle(), std::string("INSERT INTO journal (") + kLineColumns +
                                   ", journalized_on) SELECT " + kLineColumns +
                                   ", date('now', 'localtime') FROM batch "
                                   "WHERE ?1 = 0 OR batch_number = ?1 ORDER BY id");
  move.Bind(1, batch).Run();
  Statement(db_.Handle(), "DELETE FROM batch WHERE ?1 = 0 OR batch_number = ?1")
      .Bind(1, batch)
      .Run();
  transaction.Commit();
  return batches;
}

bool Books::IsJournalized(std::int64_t batch) {
  Statement s(db_.Handle(), "SELECT 1 FROM journal WHERE batch_number = ?1 LIMIT 1");
  s.Bind(1, batch);
  return s.Step();
}

std::vector<std::string> Books::JournalTexts() {
  Statement s(db_.Handle(), "SELECT original FROM journal ORDER BY id");
  std::vector<std::string> texts;
  while (s.Step()) texts.push_back(s.Text(0));
  return texts;
}

std::int64_t Books::BatchMovement(std::int32_t account) {
  // With 11900 on the debit side and 1900 on the credit side the answer is 10000. SUM over no rows
  // is NULL, which COALESCE turns into 0.
  Statement s(db_.Handle(),
              "SELECT COALESCE(SUM(CASE WHEN debit = ?1 THEN amount_cents ELSE 0 END) - "
              "SUM(CASE WHEN credit = ?1 THEN amount_cents ELSE 0 END), 0) "
              "FROM batch WHERE debit = ?1 OR credit = ?1");
  s.Bind(1, account);
  s.Step();
  return s.Int(0);
}
