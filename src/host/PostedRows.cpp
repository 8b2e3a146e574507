#include "host/PostedRows.h"

#include <algorithm>
#include <unordered_map>

std::vector<std::optional<PostedTransaction>> FindPostedRows(
    Host& host, const std::vector<std::string>& codes) {
  std::vector<std::optional<PostedTransaction>> rows(codes.size());
  const auto empty = [](const std::string& code) { return code.empty(); };
  // Usually every row has a code: then the codes are asked as they are, without a copy.
  std::vector<std::string> nonEmpty;
  const bool allSet = std::none_of(codes.begin(), codes.end(), empty);
  if (!allSet) std::remove_copy_if(codes.begin(), codes.end(), std::back_inserter(nonEmpty), empty);
  const std::vector<std::string>& asked = allSet ? codes : nonEmpty;
  if (asked.empty() || !host.IsAttached()) return rows;

  std::unordered_map<std::string, PostedTransaction> known;
  for (PostedTransaction& posted : host.FindPostedTransactions(asked)) {
    std::string code = posted.code;
    known.emplace(std::move(code), std::move(posted));
  }
  if (known.empty()) return rows;
  for (std::size_t row = 0; row < codes.size(); ++row) {
    if (auto found = known.find(codes[row]); found != known.end()) rows[row] = found->second;
  }
  return rows;
}
