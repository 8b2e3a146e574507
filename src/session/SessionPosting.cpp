// Posting a session's rows and collecting its sales for the debtors.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/MemoHost.h"
#include "import/ImportColumns.h"
#include "import/StatementLookup.h"
#include "import/StatementProfile.h"
#include "posting/PostingCheck.h"
#include "posting/PostingRow.h"
#include "posting/RecordFormat.h"
#include "session/ImportSession.h"
#include "text/Fields.h"

namespace {

// The session's rows as a command sees them. The row checks of one command share one snapshot
// of the settings and rules, taken at the first check.
class SessionRows : public PostingWindow {
 public:
  SessionRows(ImportSession& session, const SessionInputs& inputs)
      : session_(session), inputs_(inputs) {}
  int RowCount() const override { return session_.Table().GetItemCount(); }
  bool IsRowActive(int row) const override { return session_.IsRowActive(row); }
  bool CheckRow(int row) override { return session_.CheckRow(row, Context()).passed; }
  std::string CaseText(int row) const override {
    return session_.Table().GetItemText(row, col::kCase);
  }
  PostingRow Row(int row) const override { return ReadPostingRow(session_.Table(), row); }
  std::string GrossText(int row) const override {
    return session_.Table().GetItemText(row, col::kGross);
  }
  std::string RangeText() const override { return inputs_.RangeText(); }
  // A payment PayPal converted to or from euros is booked in euros.
  std::string Currency(int row) const override {
    if (Context().Links().Converted(row)) return std::string(kRecordCurrency);
    return std::string(StatementField(session_.Statement(), currencyColumn_, row));
  }
  std::string TransactionCode(int row) const override {
    return std::string(StatementField(session_.Statement(), codeColumn_, row));
  }

 private:
  const ImportContext& Context() const {
    if (!context_) context_.emplace(session_.MakeContext());
    return *context_;
  }

  ImportSession& session_;
  const SessionInputs& inputs_;
  mutable std::optional<ImportContext> context_;
  StatementColumns columns_{session_.Statement()};
  std::optional<std::size_t> currencyColumn_ = columns_.Of(ColumnRole::Currency);
  std::optional<std::size_t> codeColumn_ = columns_.Of(ColumnRole::TransactionCode);
};

}  // namespace

RecordTexts ImportSession::RecordTextsNow(bool withSplitTexts) const {
  RecordTexts texts{inputs_.RangeText(), TodayText(), {}, {}};
  if (withSplitTexts) {
    texts.splitRevenue =
        settings_.ReadUserSetting(settings::kSplitRevenueText, settings::kDefaultSplitRevenueText);
    texts.splitFee =
        settings_.ReadUserSetting(settings::kSplitFeeText, settings::kDefaultSplitFeeText);
  }
  return texts;
}

PostingOutcome ImportSession::Post(Screen& screen) {
  SessionRows rows(*this, inputs_);
  // The split texts are read once for the whole run: nothing can edit them while it lasts.
  PostingRun run(rows, *host_, screen, RecordTextsNow(true));
  return run.Run();
}

std::map<int, PostingOutcome> ImportSession::PostingRefusals(Host& books) {
  SessionRows rows(*this, inputs_);
  MemoHost memo(books);
  RecordTexts texts = RecordTextsNow(true);
  // The range is the run's, not a row's: records and post check the one they are given.
  texts.range.clear();
  PostingCheck check(rows, memo, memo.GetBookingYear(), texts);
  std::map<int, PostingOutcome> refusals;
  for (int row = 0; row < rows.RowCount(); ++row) {
    if (!rows.IsRowActive(row)) continue;
    if (std::optional<PostingOutcome> stop = check.Refusal(row)) refusals.emplace(row, *stop);
  }
  return refusals;
}

DebtorData ImportSession::CollectDebtorData() {
  SessionRows rows(*this, inputs_);
  DebtorData data = ::CollectDebtorData(rows, settings_);
  // The statement's layout supplies its own field map where the file holds a preset's.
  data.fieldMap = SplitFields(StatementSettings().debtorFieldMap, '|');
  return data;
}
