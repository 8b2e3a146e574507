#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/Settings.h"
#include "import/CaseKind.h"
#include "import/CasePattern.h"

// The supplementary rules a case takes the account against PayPal's from: those whose kind names
// a case of this group ("kauf", "verkauf"), and those whose kind names no case of any group.
// None: the case takes the money-transit account.
enum class RuleGroup { None, Purchase, Sale };

// The record lines of a booked row.
enum class RecordShape {
  OneLine,       // the gross between the debit and the credit account
  SplitWithFee,  // a head line on PayPal's account, then the revenue and the fee split lines
};

// One case that detection proposes and posting books: what every part of the import does with
// it, read from here, so that a new case is one more entry (and the places the compiler names).
struct BookingCase {
  CaseKind kind;
  std::string_view text;           // as the "Fallart" column shows it
  settings::CaseListKey criteria;  // its detection list in the settings
  AmountCondition amounts;         // the gross and fee it is detected on, unless a pattern says
  // Where its accounts come from: PayPal's account on the side its gross says, the other from
  // the rules of this group (the account the user completes) or the transit account; the fee
  // account exactly when its records split off a fee.
  RuleGroup rules;
  RecordShape withFee;  // its records when its fee is not zero; without a fee, one line
  bool givesDebtors;    // its rows' buyers are proposed as debtors
};

// In the order detection tests them.
inline constexpr auto kBookingCases = std::to_array<BookingCase>({
    {CaseKind::TransferIn,
     "Umbuchung (ein)",
     settings::kTransferInList,
     {GrossSign::Plus, FeeState::Zero},
     RuleGroup::None,
     RecordShape::OneLine,
     false},
    {CaseKind::TransferOut,
     "Umbuchung (aus)",
     settings::kTransferOutList,
     {GrossSign::Minus, FeeState::Zero},
     RuleGroup::None,
     RecordShape::OneLine,
     false},
    {CaseKind::Purchase,
     "Kauf",
     settings::kPurchaseList,
     {GrossSign::Minus, FeeState::Zero},
     RuleGroup::Purchase,
     RecordShape::OneLine,
     false},
    {CaseKind::Sale,
     "Verkauf",
     settings::kSaleList,
     {GrossSign::Plus, FeeState::NonZero},
     RuleGroup::Sale,
     RecordShape::SplitWithFee,
     true},
});

// The entry of kind; nullptr for a kind that is not booked (None, Ignore).
const BookingCase* FindBookingCase(CaseKind kind);

// The records a row of this case gets: whether it splits off its fee is decided here alone.
RecordShape RowRecordShape(const BookingCase& booking, bool feeNonZero);
