// quorva's record parser on any text: it accepts only clean lines of twelve fields, and a refusal
// names a line that exists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "RecordParser.h"
#include "TextChecks.h"
#include "contract/HostLimits.h"

namespace {

const RecordContext kBooks{{1210, 3400, 4970, 8400}, {"RE", "PP", " "}};

std::size_t LineCount(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult result = ParseRecords(text, kBooks);
  if (const auto* refusal = std::get_if<host_errors::Refusal>(&result)) {
    FUZZ_CHECK(refusal->number >= host_errors::kFieldCount &&
               refusal->number <= host_errors::kBatchTooLarge);
    FUZZ_CHECK(refusal->line >= 1 && refusal->line <= LineCount(text));
    FUZZ_CHECK(refusal->field >= 0 && refusal->field <= 12);
    return 0;
  }
  // Accepted: the lines, joined again, are the text; each is clean and of bounded length.
  const auto& lines = std::get<std::vector<RecordLine>>(result);
  std::string joined;
  for (const RecordLine& line : lines) {
    FUZZ_CHECK(!text_checks::FindForbiddenChar(line.original));
    FUZZ_CHECK(line.original.size() <= 12 * (host_limits::kMaxTextBytes + 3));
    FUZZ_CHECK(line.split == line.bookingDate.empty());
    joined.append(line.original) += '\n';
  }
  std::string expected(text);
  if (!expected.empty() && expected.back() != '\n') expected += '\n';
  FUZZ_CHECK(joined == expected);
  return 0;
}
