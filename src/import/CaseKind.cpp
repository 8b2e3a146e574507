#include "import/CaseKind.h"

#include <array>
#include <utility>

#include "text/Text.h"

namespace {

constexpr std::array<std::pair<CaseKind, std::string_view>, 5> kCaseTexts = {{
    {CaseKind::TransferIn, "Umbuchung (ein)"},
    {CaseKind::TransferOut, "Umbuchung (aus)"},
    {CaseKind::Purchase, "Kauf"},
    {CaseKind::Sale, "Verkauf"},
    {CaseKind::Ignore, "ignorieren"},
}};

}  // namespace

std::string_view CaseText(CaseKind kind) {
  for (const auto& [listed, text] : kCaseTexts) {
    if (listed == kind) return text;
  }
  return {};
}

CaseKind CaseKindOf(std::string_view text) {
  for (const auto& [kind, shown] : kCaseTexts) {
    if (EqualsIgnoreCaseAZ(text, shown)) return kind;
  }
  return CaseKind::None;
}
