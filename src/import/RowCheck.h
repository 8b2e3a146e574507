#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/CaseKind.h"
#include "import/RowAmounts.h"

// What the last step of the row check that spoke about the row said: the text of the "Ok?"
// cell's tool tip. None: nothing to say (a transfer that passes). The steps run in the order
// listed; the ones after TextMissing find what the host would refuse in the row's record lines,
// each about a cell the steps before found set, so that a reason of those keeps showing for the
// cell it names. The first of those gives GrossInvalid or FeeInvalid again, for an amount that is
// no amount at all.
enum class RowReason {
  None,
  AccountNote,  // the note on the account the user completes
  DebitInvalid,
  CreditInvalid,
  FeeAccountInvalid,
  GrossInvalid,
  FeeInvalid,
  TextMissing,
  DateInvalid,     // not a real calendar day written DD.MM.YYYY
  TextTooLong,     // longer than the host takes in one field
  DebitNotNumber,  // an account the host cannot read as an account number
  CreditNotNumber,
  FeeAccountNotNumber,
  SaleTotalTooLarge,  // a sale's gross plus fee, its head line's amount
  GrossTooLarge,      // more digits than the host reads
  FeeTooLarge,
  CodeRefused,  // a transaction code the host would not store with the posted row
  StrayQuote,   // the row's line in the statement file has a quotation mark out of place
};

// The account a purchase's or a sale's user is expected to complete.
struct AccountNote {
  int column = -1;  // the debit or the credit column; -1 for a row without a note
  bool set = false;
};

// The row check's verdict on one import-table row, as a value.
struct RowVerdict {
  bool checked = false;  // false: a row of no known case, which passes untouched
  bool passed = true;
  RowReason reason = RowReason::None;
  AccountNote note;
  int ruleNumber = 0;    // the supplementary rule that applies to the row, or 0
  std::string ruleLine;  // that rule's line, for the note
};

// What the row check learns from the statement file rather than from the row's cells.
struct RowFileFaults {
  bool strayQuote = false;   // the row's line has a quotation mark out of place
  bool codeRefused = false;  // its transaction code is one the host would not store
  // Its gross or fee field (or one its converted amounts come from) is no amount in the
  // statement's number form.
  bool grossInvalid = false;
  bool feeInvalid = false;
};

// An amount of an import-table row: its cents when the row holds it as a written amount (see
// WrittenAmountCents; zero for the empty text), else the text as it stands.
struct AmountEntry {
  std::int64_t cents = 0;
  std::optional<std::string_view> text;
};

// What the row check reads of an import-table row: the values it shows, as filled or edited.
struct RowEntries {
  std::string_view debit, credit, feeAccount, date, text;
  AmountEntry gross, fee;
};

// Whether an import-table row can be posted as a booking of case kind (the detected case).
// statementAmounts, the row's amounts in the statement, say where PayPal's account stands (debit
// for a gross that is not negative, credit otherwise; so the account a rule supplies stands on
// the other side) and, with the case's record shape (BookingCase.h), whether its fee is split
// off (a fee that is not zero) or the row booked as one line. A row whose line has a quotation mark
// out of place, or whose amounts are no amounts, fails whatever its case, since its fields may have
// been cut wrongly or would be read as other numbers. ruleNumber and ruleLine name the
// supplementary rule that applies to the row, if any. The row's entries are as it shows them
// (after the user's edits); the verdict is a value, which the table's renderer shows.
RowVerdict CheckImportRow(const RowEntries& entries, CaseKind kind,
                          const RowAmounts& statementAmounts, RowFileFaults faults, int ruleNumber,
                          std::string_view ruleLine);

// An account cell is set when its text, read as a decimal integer, is not 0.
bool IsAccountSet(std::string_view text);
