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
// steps: Read, OfferLayout, then the fill, whole in End or its first rows in FillFirst and the
// rest in End. The front ends show what the steps return: the window in its fields and message
// boxes, the command line as text. progress runs from the reading to the fill's end and lives
// as long as the load.
class StatementLoad {
 public:
  StatementLoad(ImportSession& session, std::unique_ptr<Progress> progress);

  // The statement at path read into the session, which remembers path as the last statement.
  StatementReadResult Read(const std::string& path);
  // When the statement read is of a known layout and lacks a column the settings name, asks once
  // through screen whether to take that layout's settings; "Ja" writes them (and says so when
  // that fails), "Nein" changes nothing.
  void OfferLayout(Screen& screen);
  // The table's first rows filled (ImportSession::kAllRows: every row); true when rows are left
  // for End, false when every row is filled or the user cancelled.
  bool FillFirst(int rows);
  // The rest of the fill (all of it without FillFirst) and what the load found.
  LoadOutcome End();

 private:
  ImportSession& session_;
  std::unique_ptr<Progress> progress_;
  bool fillStarted_ = false;
};

// The message on the columns the case patterns name that the statement lacks, when it lacks any.
void ShowMissingPatternColumns(const LoadOutcome& outcome, Screen& screen);
