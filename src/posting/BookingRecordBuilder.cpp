#include "posting/BookingRecordBuilder.h"

#include <array>
#include <utility>

#include "posting/RecordFormat.h"
#include "text/Amount.h"
#include "text/Text.h"

using posting_text::AccountRole;
using posting_text::RecordText;

bool BookingRecordBuilder::Refuse(const std::string& message) {
  refusal_ = message;
  if (screen_) screen_->ShowMessage(message, MsgButtons::Ok);
  return false;
}

bool BookingRecordBuilder::TextsAreSafe(const PostingRow& cells, int rowNumber, RecordShape shape) {
  const std::array<std::pair<RecordText, std::string_view>, 4> texts = {{
      {RecordText::Range, texts_.range},
      {RecordText::BookingText, cells.bookingText},
      {RecordText::SplitRevenueText, texts_.splitRevenue},
      {RecordText::SplitFeeText, texts_.splitFee},
  }};
  // The split texts are written only into a split record's lines.
  const std::size_t count = shape == RecordShape::SplitWithFee ? texts.size() : 2;
  for (std::size_t i = 0; i < count; ++i) {
    UnsafeChar found = FindUnsafeRecordChar(texts[i].second);
    if (found != UnsafeChar::None) {
      return Refuse(posting_text::UnsafeText(texts[i].first, found, rowNumber));
    }
  }
  return true;
}

std::int64_t BookingRecordBuilder::DocumentNumber(int offset) {
  return std::int64_t{host_.GetDocumentNumber(texts_.range)} + offset;
}

std::optional<AccountInfo> BookingRecordBuilder::LookUp(std::string_view account, AccountRole role,
                                                        int rowNumber) {
  AccountInfo info = host_.GetAccountInfo(ReadDecimalInt(account));
  if (info.result != 0) {
    Refuse(posting_text::AccountInfoFailed(role, rowNumber));
    return std::nullopt;
  }
  return info;
}

bool BookingRecordBuilder::BuildBookingRecord(const PostingRow& cells, int row, int offset,
                                              std::string& records) {
  const int rowNumber = row + 1;
  if (!TextsAreSafe(cells, rowNumber, RecordShape::OneLine)) return false;
  const std::int64_t documentNumber = DocumentNumber(offset);
  const std::string amount = PlainAmountText(cells.gross);

  std::optional<AccountInfo> debit = LookUp(cells.debit, AccountRole::Debit, rowNumber);
  if (!debit) return false;
  std::optional<AccountInfo> credit = LookUp(cells.credit, AccountRole::Credit, rowNumber);
  if (!credit) return false;
  // Equal keys on both sides still conflict: the host can take the tax from one side only.
  if ((debit->taxKey != 0 && credit->taxKey != 0) ||
      (debit->ignoreTaxKey != 0 && credit->ignoreTaxKey != 0)) {
    return Refuse(posting_text::IncompatibleTaxKeys(rowNumber));
  }
  std::int16_t taxKey = ContributedTaxKey(*credit);
  if (taxKey == 0) taxKey = ContributedTaxKey(*debit);

  AppendHeadLine(records, {cells.date, texts_.today, texts_.range, documentNumber,
                           cells.bookingText, amount, cells.debit, cells.credit, taxKey});
  return true;
}

bool BookingRecordBuilder::BuildSaleRecord(const PostingRow& cells, int row, int offset,
                                           std::string& records) {
  const int rowNumber = row + 1;
  if (!TextsAreSafe(cells, rowNumber, RecordShape::SplitWithFee)) return false;
  const std::int64_t documentNumber = DocumentNumber(offset);
  const std::string amount = SaleHeadAmountText(cells.gross, cells.fee);

  // A sale refunded to its buyer has the sales account debited and PayPal's credited. Its split
  // record is still the sale's: PayPal's account on the head line, the sales account on the
  // revenue line; the amounts' signs say that the money went back.
  const bool refund = AmountToDouble(cells.gross) < 0;
  const std::string& moneyAccount = refund ? cells.credit : cells.debit;
  const std::string& salesAccount = refund ? cells.debit : cells.credit;
  const AccountRole moneyRole = refund ? AccountRole::Credit : AccountRole::Debit;
  const AccountRole salesRole = refund ? AccountRole::Debit : AccountRole::Credit;

  std::optional<AccountInfo> money = LookUp(moneyAccount, moneyRole, rowNumber);
  if (!money) return false;
  // The money received sits on the debit side untaxed; the tax lies on the revenue line.
  if (money->taxKey != 0) return Refuse(posting_text::SaleDebitHasTaxKey(rowNumber));
  AppendHeadLine(records, {cells.date, texts_.today, texts_.range, documentNumber,
                           cells.bookingText, amount, moneyAccount, "0", 0});

  std::optional<AccountInfo> sales = LookUp(salesAccount, salesRole, rowNumber);
  if (!sales) return false;
  std::optional<AccountInfo> fee = LookUp(cells.feeAccount, AccountRole::Fee, rowNumber);
  if (!fee) return false;
  AppendSplitLine(records, texts_.splitRevenue, cells.gross, salesAccount,
                  ContributedTaxKey(*sales));
  AppendSplitLine(records, texts_.splitFee, cells.fee, cells.feeAccount, ContributedTaxKey(*fee));
  return true;
}
