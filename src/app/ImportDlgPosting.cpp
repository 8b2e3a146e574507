#include "app/ImportDlg.h"

#include <optional>
#include <string>
#include <utility>

#include "import/ImportContext.h"
#include "import/StatementLookup.h"
#include "import/TransactionCodes.h"
#include "posting/BookingRecordBuilder.h"
#include "posting/PostingRun.h"

namespace {

// The statement's column that names a row's currency.
constexpr std::string_view kCurrencyColumn = "Währung";

// The main window as the posting run sees it. The row checks of one run share one snapshot of
// the settings and rules, taken at the first check.
class DialogPostingWindow : public PostingWindow {
 public:
  explicit DialogPostingWindow(CImportDlg& dialog) : dialog_(dialog) {}
  int RowCount() const override { return dialog_.ImportTable().GetItemCount(); }
  bool IsRowActive(int row) const override { return dialog_.IsRowActive(row); }
  bool CheckRow(int row) override {
    if (!context_) context_.emplace(dialog_.MakeImportContext());
    return context_->CheckRow(dialog_.ImportTable(), row);
  }
  PostingRow Row(int row) const override { return ReadPostingRow(dialog_.ImportTable(), row); }
  std::string RangeText() const override { return dialog_.Fields().RangeText(); }
  std::string Currency(int row) const override {
    return std::string(StatementField(dialog_.Statement(), currencyColumn_, row));
  }
  std::string TransactionCode(int row) const override {
    return std::string(StatementField(dialog_.Statement(), codeColumn_, row));
  }

 private:
  CImportDlg& dialog_;
  std::optional<ImportContext> context_;
  std::optional<std::size_t> currencyColumn_ =
      FindStatementColumn(dialog_.Statement(), kCurrencyColumn);
  std::optional<std::size_t> codeColumn_ =
      FindStatementColumn(dialog_.Statement(), kTransactionCodeColumn);
};

// The texts every record of a run shares; the split texts only a sale needs.
RecordTexts RecordTextsNow(const MainWindowFields& fields, std::string today,
                           const SettingsFile* settingsForSplitTexts) {
  RecordTexts texts{fields.RangeText(), std::move(today), {}, {}};
  if (settingsForSplitTexts) {
    texts.splitRevenue = settingsForSplitTexts->ReadUserSetting(settings::kSplitRevenueText,
                                                                settings::kDefaultSplitRevenueText);
    texts.splitFee = settingsForSplitTexts->ReadUserSetting(settings::kSplitFeeText,
                                                            settings::kDefaultSplitFeeText);
  }
  return texts;
}

}  // namespace

bool CImportDlg::BuildBookingRecord(int row, int offset, std::string& records) {
  BookingRecordBuilder builder(*host_, screen_, RecordTextsNow(fields_, TodayText(), nullptr));
  return builder.BuildBookingRecord(ReadPostingRow(importTable_, row), row, offset, records);
}

bool CImportDlg::BuildSaleRecord(int row, int offset, std::string& records) {
  BookingRecordBuilder builder(*host_, screen_, RecordTextsNow(fields_, TodayText(), &settings_));
  return builder.BuildSaleRecord(ReadPostingRow(importTable_, row), row, offset, records);
}

bool CImportDlg::CheckAccountExists(const std::string& accountText, int rowNumber) {
  return ::CheckAccountExists(*host_, screen_, accountText, rowNumber);
}

void CImportDlg::OnPostBookings() {
  DialogPostingWindow window(*this);
  // The split texts are read once for the whole run: nothing can edit them while it lasts.
  PostingRun run(window, *host_, screen_, RecordTextsNow(fields_, TodayText(), &settings_));
  run.Run();
}
