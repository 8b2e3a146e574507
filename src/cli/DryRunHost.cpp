/*
 * Wraps the running host's books, or placeholder ones, so a run can query them, and remembers
 * which rows they reported as booked. Row lookups go through askedRows_ and answers_, two vectors
 * matched by position; rows not found there go to the books and are appended. A hash index over
 * those positions is built only once a forward walk fails.
 */
#include "cli/DryRunHost.h"

#include <functional>

std::unique_ptr<Host> DryRunLocator::Attach() {
  realBooks_ = host_.IsRunning();
  std::unique_ptr<Host> books =
      realBooks_ ? host_.Attach() : std::make_unique<PlaceholderBooks>(placeholderYear_);
  auto recording = std::make_unique<RecordingHost>(std::move(books));
  // A plain pointer, since ownership leaves with the return: it dangles once the caller drops the
  // host.
  attached_ = recording.get();
  return recording;
}

std::size_t RecordingHost::KeyHash::operator()(const PostedRowKey& key) const {
  const std::size_t code = std::hash<std::string>{}(key.code);
  return code ^ (std::hash<std::int64_t>{}(key.grossCents) + 0x9e3779b97f4a7c15U + (code << 6) +
                 (code >> 2));
}

std::vector<std::optional<PostedTransaction>> RecordingHost::FindPostedRows(
    const std::vector<PostedRowKey>& rows) {
  if (askedRows_.empty()) {
    // The first question, the fill's, goes to the books as it is: nothing is remembered yet.
    std::vector<std::optional<PostedTransaction>> answers = AskBooks(rows);
    askedRows_ = rows;
    answers_ = answers;
    return answers;
  }
  std::vector<std::optional<PostedTransaction>> posted(rows.size());
  std::vector<PostedRowKey> unknown;
  std::vector<std::size_t> unknownAt;  // the position in rows of each unknown one
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (const auto* answer = Remembered(rows[i])) {
      posted[i] = *answer;
    } else {
      unknown.push_back(rows[i]);
      unknownAt.push_back(i);
    }
  }
  if (unknown.empty()) return posted;
  std::vector<std::optional<PostedTransaction>> answers = AskBooks(unknown);
  // unknownAt puts each answer back at its row's place: with rows 1 and 3 unknown, answers[1] goes
  // to posted[3].
  for (std::size_t i = 0; i < unknown.size(); ++i) posted[unknownAt[i]] = answers[i];
  Remember(std::move(unknown), std::move(answers));
  return posted;
}

std::vector<std::optional<PostedTransaction>> RecordingHost::AskBooks(
    const std::vector<PostedRowKey>& rows) {
  std::vector<std::optional<PostedTransaction>> answers = Inner().FindPostedRows(rows);
  // Callers match answers to rows by index, so a shorter list would be read past its end.
  if (answers.size() != rows.size())
    throw HostError("Das Buchhaltungsprogramm hat auf FindPostedRows ungültig geantwortet.");
  return answers;
}

const std::optional<PostedTransaction>* RecordingHost::Remembered(const PostedRowKey& row) {
  if (index_.empty()) {
    // With A, B, C, D remembered, asking B then D moves walk_ to 2, then 4; asking A next finds
    // nothing from there and builds the index.
    for (std::size_t at = walk_; at < askedRows_.size(); ++at) {
      if (askedRows_[at] != row) continue;
      walk_ = at + 1;
      return &answers_[at];
    }
    if (askedRows_.empty()) return nullptr;
    for (std::size_t at = 0; at < askedRows_.size(); ++at) index_.try_emplace(askedRows_[at], at);
  }
  const auto found = index_.find(row);
  return found == index_.end() ? nullptr : &answers_[found->second];
}

void RecordingHost::Remember(std::vector<PostedRowKey> rows,
                             std::vector<std::optional<PostedTransaction>> answers) {
  askedRows_.reserve(askedRows_.size() + rows.size());
  answers_.reserve(answers_.size() + answers.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Runs before the push_backs, while the size is still the new row's position and its key is
    // not yet moved from.
    if (!index_.empty()) index_.try_emplace(rows[i], askedRows_.size());
    askedRows_.push_back(std::move(rows[i]));
    answers_.push_back(std::move(answers[i]));
  }
}
