/*
 * Runs one load of a statement through the session: reading, the layout question, filling the
 * table and gathering what the front end has to show. The rows are filled wholly in End or partly
 * by FillFirst beforehand, and fillStarted_ tells End which. Reading moves the shared progress up
 * to kReadingShare, the fill from there on.
 */
#include "session/StatementLoad.h"

#include <utility>

#include "config/FileFaultText.h"
#include "import/ExportLayouts.h"
#include "import/ImportMessages.h"
#include "import/StatementLookup.h"
#include "kit/Screen.h"

namespace {

// The first of the columns every row is read from that the statement's first line lacks.
std::optional<std::string> MissingStatementColumn(const ImportSession& session) {
  const UserSettings settings = session.StatementSettings();
  for (const std::string* column :
       {&settings.dateColumn, &settings.grossColumn, &settings.feeColumn}) {
    if (!FindStatementColumn(session.Statement(), *column)) return *column;
  }
  return std::nullopt;
}

}  // namespace

StatementLoad::StatementLoad(ImportSession& session, Screen& screen,
                             std::unique_ptr<Progress> progress)
    : session_(session), screen_(&screen), progress_(std::move(progress)) {}

StatementReadResult StatementLoad::Read(const std::string& path) {
  ProgressPart reading(*progress_, 0, ImportSession::kReadingShare);
  return session_.LoadStatement(path, &reading);
}

void StatementLoad::Take(StatementTable statement) {
  session_.LoadStatement(std::move(statement));
}

void StatementLoad::OfferLayout() {
  const std::optional<ImportSession::LayoutOffer> offer = session_.LayoutToOffer();
  if (!offer) return;
  const std::string question =
      import_text::LayoutPresetQuestion(LayoutName(offer->layout), offer->missingColumn);
  if (screen_->ShowMessage(question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  // A set error code means the settings were not written; the fill goes on regardless.
  if (const std::error_code why = session_.TakeLayoutPreset(offer->layout)) {
    screen_->ShowMessage(import_text::LayoutPresetNotWritten(FileFaultReason(why)), MsgButtons::Ok);
  }
}

void StatementLoad::StartFill() {
  // Asked first, since the session's StartFill makes the context the whole fill then works with.
  OfferLayout();
  session_.StartFill();
  fillStarted_ = true;
}

bool StatementLoad::FillFirst(int rows) {
  StartFill();
  ProgressPart filling(*progress_, ImportSession::kReadingShare, ProgressPart::kWhole);
  // On a cancel FillRows gives false, having cleared the statement and begun an empty fill for End
  // to finish.
  return session_.FillRows(rows, &filling) && session_.RowsLeftToFill();
}

LoadOutcome StatementLoad::End() {
  // A second StartFill would delete the rows FillFirst filled and could repeat the layout
  // question.
  if (!fillStarted_) StartFill();
  fillStarted_ = false;
  ProgressPart filling(*progress_, ImportSession::kReadingShare, ProgressPart::kWhole);
  LoadOutcome outcome;
  outcome.filled = session_.EndFill(&filling);
  // Looked at only after EndFill: a cancel there clears the statement, so empty is then true as
  // well.
  const StatementTable& statement = session_.Statement();
  outcome.empty = statement.empty();
  if (!outcome.empty) outcome.missingColumn = MissingStatementColumn(session_);
  // A statement without data rows has no row to classify.
  if (statement.size() >= 2) {
    // EndFill has dropped the fill's context, so a new one is made.
    outcome.missingPatternColumns = session_.MakeContext().MissingPatternColumns();
  }
  return outcome;
}

void ShowMissingPatternColumns(const LoadOutcome& outcome, Screen& screen) {
  if (outcome.missingPatternColumns.empty()) return;
  screen.ShowMessage(import_text::PatternColumnsMissing(outcome.missingPatternColumns),
                     MsgButtons::Ok);
}
