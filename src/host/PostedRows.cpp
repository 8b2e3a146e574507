#include "host/PostedRows.h"

std::vector<std::optional<PostedTransaction>> FindPostedRows(
    Host& host, const std::vector<PostedRowKey>& rows) {
  std::vector<std::optional<PostedTransaction>> posted(rows.size());
  std::vector<PostedRowKey> asked;
  std::vector<std::size_t> askedRow;  // the row of each asked key
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].code.empty()) continue;
    asked.push_back(rows[row]);
    askedRow.push_back(row);
  }
  if (asked.empty() || !host.IsAttached()) return posted;

  std::vector<std::optional<PostedTransaction>> answers = host.FindPostedRows(asked);
  if (answers.size() != asked.size())
    throw HostError("Das Buchhaltungsprogramm hat auf FindPostedRows ungültig geantwortet.");
  for (std::size_t i = 0; i < answers.size(); ++i) posted[askedRow[i]] = std::move(answers[i]);
  return posted;
}
