/*
 * Puts questions and findings about a statement's columns to the user, while the session works out
 * the offer, writes the preset and names the absent columns.
 */
#include "app/LayoutOffer.h"

#include "app/SettingsCommands.h"
#include "import/ExportLayouts.h"
#include "import/ImportContext.h"
#include "import/ImportMessages.h"
#include "kit/Screen.h"
#include "session/ImportSession.h"

void OfferLayoutPreset(ImportSession& session, Screen& screen) {
  const std::optional<ImportSession::LayoutOffer> offer = session.LayoutToOffer();
  // No offer means no question, so the user is not interrupted.
  if (!offer) return;
  const std::string question =
      import_text::LayoutPresetQuestion(LayoutName(offer->layout), offer->missingColumn);
  if (screen.ShowMessage(question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  // A default error_code converts to false, so the message appears only when the write returned an
  // error.
  if (const std::error_code why = session.TakeLayoutPreset(offer->layout)) {
    screen.ShowMessage(import_text::LayoutPresetNotWritten(FileFaultReason(why)), MsgButtons::Ok);
  }
}

void ReportPatternColumnsMissing(const ImportSession& session, Screen& screen) {
  if (session.Statement().size() < 2) return;  // no row to classify
  const std::vector<std::string> missing = session.MakeContext().MissingPatternColumns();
  if (missing.empty()) return;
  screen.ShowMessage(import_text::PatternColumnsMissing(missing), MsgButtons::Ok);
}
