#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/StatementReader.h"
#include "kit/Progress.h"
#include "session/ImportSession.h"

class Screen;

// What a load of a statement found beyond the table, for its front end to show.
struct LoadOutcome {
  // The fill's: the balances, the rows the host has booked, the host's failure, a cancel.
  ImportSession::RowsOutcome filled;
  // The file held no line at all.
  bool empty = false;
  // The first of the date, gross and fee columns (as the settings name them for this statement)
  // that the statement's first line lacks; nothing when it has all three, or no line.
  std::optional<std::string> missingColumn;
  // The columns the case patterns name that the statement lacks; none without a data row.
  std::vector<std::string> missingPatternColumns;
};

// One load of a statement into a session, the same for the window and the command line, in its
// steps: Read (or Take), then the fill, whole in End or its first rows in FillFirst and the rest
// in End. Before the fill starts, a statement of a known layout that lacks a column the settings
// name brings the one question through screen whether to take that layout's settings; "Ja"
// writes them (and says so when that fails), "Nein" changes nothing. The front ends show what the
// steps return: the window in its fields and message boxes, the command line as text. progress
// runs from the reading to the fill's end and lives as long as the load.
class StatementLoad {
 public:
  StatementLoad(ImportSession& session, Screen& screen, std::unique_ptr<Progress> progress);

  // The statement at path read into the session, which remembers path as the last statement.
  StatementReadResult Read(const std::string& path);
  // A statement already in memory, taken in place of Read; the remembered path stays as it is.
  void Take(StatementTable statement);
  // The layout question, then the table's first rows filled (ImportSession::kAllRows: every row);
  // true when rows are left for End, false when every row is filled or the user cancelled.
  bool FillFirst(int rows);
  // The layout question and the whole fill, or the rest of the fill FillFirst started; what the
  // load found.
  LoadOutcome End();

 private:
  void OfferLayout();
  void StartFill();

  ImportSession& session_;
  Screen* screen_;
  std::unique_ptr<Progress> progress_;
  bool fillStarted_ = false;
};

// The message on the columns the case patterns name that the statement lacks, when it lacks any.
void ShowMissingPatternColumns(const LoadOutcome& outcome, Screen& screen);
