#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/Rules.h"
#include "config/Settings.h"
#include "debtors/DebtorData.h"
#include "host/Host.h"
#include "import/ExportLayouts.h"
#include "import/ImportContext.h"
#include "import/Reconciliation.h"
#include "import/RowCheck.h"
#include "import/StatementReader.h"
#include "import/StatementTable.h"
#include "kit/CellTable.h"
#include "posting/PostingOutcome.h"
#include "posting/PostingRun.h"
#include "session/ImportRows.h"
#include "session/PostedRowList.h"
#include "session/RowRenderer.h"
#include "session/SessionInputs.h"

class Progress;
class Screen;

// Where a session's settings and rules files are.
struct SessionFiles {
  std::filesystem::path settings;
  std::filesystem::path rules;
  // settings.ini and rules.ini in the data folder; an empty folder addresses the files at the
  // root, as the platform did with "\settings.ini".
  static SessionFiles In(const std::filesystem::path& dataFolder);
};

// One loaded statement and what its import needs, without any window: the settings and rules
// files, the host, the statement, and each row's state as values (ImportRows: case, accounts,
// booking text, "Aktiv" box, the verdict of its last check). Its operations are the import's
// work and return values; the import table shows the rows (RowRenderer), and a user's change
// in it comes back through TakeEdit. Host failures (HostError) pass through.
class ImportSession {
 public:
  // A missing settings file: written with its defaults (the window's first start), or left
  // missing and read as defaults (the command line, which writes no file on its own).
  enum class MissingSettings { WriteDefaults, LeaveMissing };

  // The settings file's saved values read; the rules file is the caller's to check (it may ask
  // the user).
  ImportSession(const SessionInputs& inputs, const SessionFiles& files,
                MissingSettings missing = MissingSettings::WriteDefaults);
  // The table and its renderer point into the session.
  ImportSession(const ImportSession&) = delete;
  ImportSession& operator=(const ImportSession&) = delete;

  // ---- files ----
  const SettingsFile& Settings() const { return settings_; }
  const RulesFile& Rules() const { return rules_; }
  // The values saved at the last close, as read at start-up (the statement path as last loaded).
  const ExitValues& SavedValues() const { return savedValues_; }
  // Why the settings file did not read as meant at start-up; empty when it did.
  std::error_code SettingsReadError() const { return settingsReadError_; }
  // Saves the values for the next start; empty when saved, else why not.
  std::error_code SaveValues(const ExitValues& values);

  // ---- host ----
  void Attach(std::unique_ptr<Host> host);
  bool IsAttached() const { return host_->IsAttached(); }
  Host& Books() { return *host_; }
  // The host's document ranges, in its order.
  std::vector<std::string> DocumentRanges();
  // The date written into field 2 of a record line; empty: the computer's local date.
  void SetTodayForRecords(std::string ddmmyyyy) { today_ = std::move(ddmmyyyy); }

  // ---- statement and rows ----
  void InsertTableColumns();
  // progress, when given, is told how far the reading has come.
  StatementReadResult LoadStatement(const std::string& path, Progress* progress = nullptr);
  // The share of a load's progress, in thousandths, that reading the file takes; the fill the
  // rest.
  static constexpr std::size_t kReadingShare = 300;
  // A statement already in memory, as if read from a file; the saved path stays as it is.
  void LoadStatement(StatementTable statement);
  const StatementTable& Statement() const { return statement_; }
  // The rows' values, which every operation reads.
  const ImportRows& Rows() const { return rows_; }
  // Whether the import table shows the rows; a session without a window needs no table.
  void ShowRowsInTable(bool shown) { renderer_.SetShown(shown); }
  // The import table that shows the rows; the window's view of it.
  CellTable& Table() { return table_; }
  const CellTable& Table() const { return table_; }
  // A change to a row: a text entered into a cell (any text: the check judges it), a box
  // clicked, the header box clicked. The table's own edits come here; so may a caller's, which
  // the table then shows.
  void TakeEdit(const CellEdit& edit);
  // The settings, rules and account texts as they are now; an action over many rows makes one.
  ImportContext MakeContext() const;
  // The user settings as they are now, as they read the loaded statement: the statement's known
  // layout supplies its columns where the file holds a preset's (SettingsForLayout).
  UserSettings StatementSettings() const;

  // A known export layout whose settings the loaded statement wants: it lacks missingColumn,
  // which the settings name.
  struct LayoutOffer {
    ExportLayout layout = ExportLayout::Unknown;
    std::string missingColumn;
  };
  // Nothing when the statement has every column the settings name, or is of no known layout.
  std::optional<LayoutOffer> LayoutToOffer() const;
  // The layout's preset written into the settings file's user section (SettingsFile::
  // WriteUserSettings); empty when written, else why not.
  std::error_code TakeLayoutPreset(ExportLayout layout) const;

  // What a fill or renewal changed beyond the table.
  struct RowsOutcome {
    int postedRows = 0;  // rows recognised as booked by the host, now inactive
    // Whether the balances below are to be shown anew: the books' before and after the import
    // (nothing without a host), and PayPal's (nothing without a balance column).
    bool balancesRenewed = false;
    std::optional<std::int64_t> balanceBefore, balanceAfter;
    std::optional<std::int64_t> inBatch;  // what waits in the host's batch, when it tells
    std::optional<Reconciliation> paypal;
    // The host's failure to say which rows it has booked (then none is recognised); the caller
    // rethrows it once it has shown the rest.
    std::exception_ptr hostFailure;
    // The user cancelled the fill: the statement was dropped, the table filled from nothing, and
    // the path of the statement loaded before is the remembered one again.
    bool cancelled = false;
  };
  // The table filled from the statement. A host that could not say which rows it has booked
  // leaves none recognised; its failure is thrown after the fill. progress, when given, is
  // advanced row by row; a cancel there drops the statement and leaves the table as for none.
  RowsOutcome Fill(Progress* progress = nullptr);
  // The same fill in parts, so that a window can paint its first rows before the rest are
  // filled: StartFill empties the table and asks the host which rows it has booked; FillRows
  // fills the rows up to end (of all rows) and is false once the user cancelled at progress,
  // which drops the statement as Fill does; EndFill fills what is left (progress as for Fill)
  // and tells the outcome. Between StartFill and EndFill nothing else may add or renew rows.
  static constexpr int kAllRows = std::numeric_limits<int>::max();
  void StartFill();
  bool FillRows(int end, Progress* progress = nullptr);
  RowsOutcome EndFill(Progress* progress = nullptr);
  // Rows of the fill started last wait to be filled.
  bool RowsLeftToFill() const { return fill_ && fill_->filled < fill_->rows; }
  enum class Renewal { Cases, Accounts, RuleAccounts };
  // Every row's case or accounts proposed anew; failure of the host as for Fill.
  RowsOutcome Renew(Renewal renewal);

  bool IsRowActive(int row) const { return rows_.IsActive(row); }
  // Whether the row is active and failed its last check.
  bool RowFailedCheck(int row) const { return rows_.FailedCheck(row); }
  Colour RowTextColour(int row) const { return renderer_.RowTextColour(row); }
  // The row check, its verdict kept with the row and shown.
  RowVerdict CheckRow(int row, const ImportContext& context);
  // The row's marks: its "Ok?" mark from a new check when active, its colours. True when the row
  // is active and passes.
  bool RefreshRow(int row, const ImportContext& context);
  std::vector<bool> RefreshAllRows(const ImportContext& context);
  // Per data row, what the host answered about its transaction code at the last fill or renewal.
  const PostedRowList& PostedRows() const { return rows_.Posted(); }

  // ---- balances, in cents; nothing without a host ----
  std::optional<std::int64_t> BalanceBefore();
  // The answer of the last BalanceBefore (also asked by BalanceAfter), without asking again.
  std::optional<std::int64_t> LastBalanceBefore() const { return lastBalanceBefore_; }
  // What the PayPal account's lines still in the host's batch add to it, asked with the last
  // BalanceBefore; nothing from a host that does not tell.
  std::optional<std::int64_t> LastInBatch() const { return lastInBatch_; }
  // The balance before plus the active rows that pass; counted: known verdicts, when given.
  std::optional<std::int64_t> BalanceAfter(const ImportContext& context,
                                           const std::vector<bool>* counted = nullptr);

  // PayPal's own balance from the statement's balance column, compared with what the active rows
  // that pass book (counted: known verdicts, when given); nothing without that column. The rows
  // that explain a difference say so in their "Brutto" cell's tool tip.
  std::optional<Reconciliation> ReconcileWithPaypal(const ImportContext& context,
                                                    const std::vector<bool>* counted = nullptr);

  // The balances after the import: the books' before and after (nothing without a host) and
  // PayPal's (nothing without a balance column). counted: known verdicts, when given; else each
  // row is checked once for both.
  struct Balances {
    std::optional<std::int64_t> before, after;
    std::optional<std::int64_t> inBatch;
    std::optional<Reconciliation> paypal;
  };
  Balances BalancesAfter(const ImportContext& context, const std::vector<bool>* counted = nullptr);
  // Per row of the table: active and passing the check made now.
  std::vector<bool> CountedRows(const ImportContext& context);

  // ---- posting and debtors ----
  // Posts the active rows; screen asks the user whether to book rows again and shows the wait.
  PostingOutcome Post(Screen& screen);
  // Per active row that a posting run would stop at, the outcome it would stop with (the posting
  // run's own checks, PostingCheck), asking books what a run asks the host; the rest it would
  // post. Nothing reaches the books' batch.
  std::map<int, PostingOutcome> PostingRefusals(Host& books);
  // The active sales that pass the row check, and the debtor lists of the settings.
  DebtorData CollectDebtorData();
  // The texts every record of a run shares; the split texts only when a sale may need them.
  RecordTexts RecordTextsNow(bool withSplitTexts) const;
  // What the records of the row are made from.
  PostingRow PostingRowOf(int row) const;

 private:
  bool FillRow(int row, const ImportContext& context);
  bool MarkRow(int row, const ImportContext& context);
  void RenewRow(Renewal renewal, int row, const ImportContext& context);
  // The balances of a fill or renewal into its outcome.
  void ShowBalances(RowsOutcome& outcome, const ImportContext& context,
                    const std::vector<bool>* counted);
  // Asks the host which rows it has booked, by code and gross amount.
  std::exception_ptr LookUpPostedRows(const ImportContext& context);
  bool DeactivatePostedRow(int row);
  std::string TodayText() const;

  // Hands the table's edits to TakeEdit.
  class TableEdits : public CellEditListener {
   public:
    explicit TableEdits(ImportSession& session) : session_(session) {}
    void CellEdited(const CellEdit& edit) override { session_.TakeEdit(edit); }

   private:
    ImportSession& session_;
  };

  // A fill between StartFill and EndFill: the rows filled so far and what their end needs.
  struct FillState {
    explicit FillState(ImportContext made) : context(std::move(made)) {}
    ImportContext context;
    int rows = 0;  // data rows
    int filled = 0;
    std::vector<bool> counted;  // per filled row: active and passing
    std::exception_ptr lookupFailure;
    bool cancelled = false;
  };

  const SessionInputs& inputs_;
  SettingsFile settings_;
  RulesFile rules_;
  ExitValues savedValues_;
  std::error_code settingsReadError_;
  std::unique_ptr<Host> host_;
  StatementTable statement_;
  ImportRows rows_;
  CellTable table_;
  RowRenderer renderer_{table_, rows_, statement_};
  TableEdits tableEdits_{*this};
  std::string today_;
  std::optional<std::int64_t> lastBalanceBefore_;
  std::optional<std::int64_t> lastInBatch_;
  std::string pathBeforeLoad_;  // the remembered path before the last load
  std::optional<FillState> fill_;
  // The statement's events, found once per statement and link settings (linksKey_): finding
  // them costs about a second for a million rows, and every action makes a context.
  mutable std::shared_ptr<const LinkedRows> links_;
  mutable std::string linksKey_;
};
