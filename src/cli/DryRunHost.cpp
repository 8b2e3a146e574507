#include "cli/DryRunHost.h"

#include <functional>

std::unique_ptr<Host> DryRunLocator::Attach() {
  realBooks_ = host_.IsRunning();
  std::unique_ptr<Host> books =
      realBooks_ ? host_.Attach() : std::make_unique<PlaceholderBooks>(placeholderYear_);
  auto recording = std::make_unique<RecordingHost>(std::move(books));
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
  std::vector<PostedRowKey> unknown;
  for (const PostedRowKey& row : rows)
    if (!postedRows_.contains(row)) unknown.push_back(row);
  if (!unknown.empty()) {
    std::vector<std::optional<PostedTransaction>> answers = Inner().FindPostedRows(unknown);
    if (answers.size() != unknown.size())
      throw HostError("Das Buchhaltungsprogramm hat auf FindPostedRows ungültig geantwortet.");
    postedRows_.reserve(postedRows_.size() + unknown.size());
    for (std::size_t i = 0; i < unknown.size(); ++i)
      postedRows_.try_emplace(std::move(unknown[i]), std::move(answers[i]));
  }
  std::vector<std::optional<PostedTransaction>> posted;
  posted.reserve(rows.size());
  for (const PostedRowKey& row : rows) posted.push_back(postedRows_.at(row));
  return posted;
}
