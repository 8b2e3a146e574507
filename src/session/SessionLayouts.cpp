/*
 * Tells whether the loaded statement wants a known layout's preset, and writes a preset into the
 * settings.
 */
#include "session/ImportSession.h"

#include "import/ExportLayouts.h"

std::optional<ImportSession::LayoutOffer> ImportSession::LayoutToOffer() const {
  if (statement_.empty()) return std::nullopt;
  std::optional<std::string> missing = MissingSettingsColumn(statement_, StatementSettings());
  if (!missing) return std::nullopt;
  // A known layout alone brings no offer; a column must be missing first.
  const ExportLayout layout = RecognizeLayout(statement_);
  if (layout == ExportLayout::Unknown) return std::nullopt;
  return LayoutOffer{layout, std::move(*missing)};
}

std::error_code ImportSession::TakeLayoutPreset(ExportLayout layout) const {
  return settings_.WriteUserSettings(LayoutPreset(layout));
}
