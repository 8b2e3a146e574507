/*
 * Finds out which statement rows the host has already booked. Rows with a code are collected into
 * parts, each part is one question to the host, and the answers are matched to their rows by
 * position.
 */
#include "host/PostedRows.h"

#include <algorithm>
#include <optional>

namespace {

// Asks the host about asked (the rows at askedRow) and adds the booked ones to matches.
void AskHost(Host& host, const std::vector<PostedRowKey>& asked,
             const std::vector<std::size_t>& askedRow, PostedRowMatches& matches) {
  std::vector<std::optional<PostedTransaction>> answers = host.FindPostedRows(asked);
  // The answers carry no row number, so a different count would pair them with wrong rows or read
  // past askedRow.
  if (answers.size() != asked.size())
    throw HostError("Das Buchhaltungsprogramm hat auf FindPostedRows ungültig geantwortet.");
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i]) matches.emplace_back(askedRow[i], std::move(*answers[i]));
  }
}

}  // namespace

PostedRowMatches FindPostedRows(Host& host, std::size_t rowCount,
                                const std::function<PostedRowKey(std::size_t)>& keyOf,
                                std::size_t rowsPerQuestion) {
  PostedRowMatches matches;
  if (!host.IsAttached()) return matches;
  std::vector<PostedRowKey> asked;
  std::vector<std::size_t> askedRow;  // the row of each asked key
  asked.reserve(std::min(rowCount, rowsPerQuestion));
  askedRow.reserve(asked.capacity());
  for (std::size_t row = 0; row < rowCount; ++row) {
    PostedRowKey key = keyOf(row);
    if (key.code.empty()) continue;
    asked.push_back(std::move(key));
    askedRow.push_back(row);
    // With 70000 coded rows and parts of 32768 the host gets two full questions here and one of
    // 4464 after the loop.
    if (asked.size() < rowsPerQuestion) continue;
    AskHost(host, asked, askedRow, matches);
    asked.clear();
    askedRow.clear();
  }
  if (!asked.empty()) AskHost(host, asked, askedRow, matches);
  return matches;
}
