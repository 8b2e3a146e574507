/*
 * Turns a row check's verdict into the German texts the window shows. A reason other than
 * AccountNote selects one fixed string. An account note gets a text chosen by its column and set
 * flag, lengthened by the rule's number and line when a rule applies. OkToolTip returns a new
 * string each time, while OkToolTipText returns a reference, either to a constant here or into a
 * small cache kept per thread.
 */
#include "import/RowVerdictText.h"

#include <array>
#include <cstddef>

#include "import/ImportColumns.h"
#include "text/Text.h"

namespace {

// The wordings for one account column: valid and invalid open the "Ok?" tool tip, the two tips
// belong to the account cell itself.
struct AccountNoteTexts {
  std::string valid;
  std::string invalid;
  std::string validTip;
  std::string invalidTip;
};

// Texts as strings once, so that checking many rows copies them into the cells without
// building a temporary each time.
const AccountNoteTexts kDebitNote = {"Sollkonto editierbar", "Sollkonto ungültig, editierbar",
                                     "Sollkonto kann editiert werden.",
                                     "Sollkonto ist laut Regel ungültig und muss editiert werden."};
const AccountNoteTexts kCreditNote = {
    "Habenkonto editierbar", "Habenkonto ungültig, editierbar", "Habenkonto kann editiert werden.",
    "Habenkonto ist laut Regel ungültig und muss editiert werden."};
const std::string kDebitInvalid = "Sollkonto ungültig";
const std::string kCreditInvalid = "Habenkonto ungültig";
const std::string kFeeAccountInvalid = "Gebührenkonto ungültig";
const std::string kGrossInvalid = "Brutto ungültig";
const std::string kFeeInvalid = "Gebühr ungültig";
const std::string kTextMissing = "Buchungstext fehlt";
const std::string kDateInvalid = "Datum ungültig";
const std::string kTextTooLong = "Buchungstext zu lang";
const std::string kDebitNotNumber = "Sollkonto keine Kontonummer";
const std::string kCreditNotNumber = "Habenkonto keine Kontonummer";
const std::string kFeeAccountNotNumber = "Gebührenkonto keine Kontonummer";
const std::string kSaleTotalTooLarge = "Brutto plus Gebühr zu groß";
const std::string kGrossTooLarge = "Brutto zu groß";
const std::string kFeeTooLarge = "Gebühr zu groß";
const std::string kCodeRefused = "Transaktionscode ungültig";
const std::string kStrayQuote = "Anführungszeichen in der Zeile der Importdatei";
// FixedText returns a reference, so even its empty answer needs a string that outlives the call.
const std::string kNoText;

// Every column but the debit one gives the credit texts, -1 included, so ask only about a verdict
// that has a note.
const AccountNoteTexts& NoteTexts(const AccountNote& note) {
  return note.column == col::kDebit ? kDebitNote : kCreditNote;
}

// A set debit account under rule 7 with the line "abc" gives "Sollkonto editierbar (Regel:
// 7=abc)"; the number is not padded here.
std::string NoteText(const RowVerdict& verdict) {
  const std::string& base =
      verdict.note.set ? NoteTexts(verdict.note).valid : NoteTexts(verdict.note).invalid;
  if (verdict.ruleNumber == 0) return base;
  std::string note;
  // The 24 covers 11 fixed characters and leaves 13 for the number, more than an int can need, so
  // the appends never reallocate.
  note.reserve(base.size() + 24 + verdict.ruleLine.size());
  note += base;
  note += " (Regel: ";
  note += std::to_string(verdict.ruleNumber);
  note += '=';
  note += verdict.ruleLine;
  note += ')';
  return note;
}

// A fill notes row after row with the same few rules: the notes last made are kept, so that
// most rows copy one instead of making it. Per thread, as the tables the notes go into are.
class RecentRuleNotes {
 public:
  // A miss overwrites a place, so a reference returned earlier may then show another verdict's
  // note.
  const std::string& Text(const RowVerdict& verdict) {
    for (const Made& made : made_) {
      if (made.Is(verdict)) return made.text;
    }
    Made& made = made_[next_];
    // Places are reused in the order they were filled, however recently one was read: the ninth
    // different note replaces the first.
    next_ = (next_ + 1) % made_.size();
    made = {verdict.note, verdict.ruleNumber, verdict.ruleLine, NoteText(verdict)};
    return made.text;
  }

 private:
  struct Made {
    AccountNote note;
    int ruleNumber = 0;
    std::string ruleLine;
    std::string text;  // empty in a place not yet taken

    bool Is(const RowVerdict& verdict) const {
      // NoteText is never empty, so the first test keeps an unused place from matching. The line
      // is compared as well as the number, or a rule changed under the same number would keep its
      // old note.
      return !text.empty() && note.column == verdict.note.column && note.set == verdict.note.set &&
             ruleNumber == verdict.ruleNumber && ruleLine == verdict.ruleLine;
    }
  };

  std::array<Made, 8> made_;
  std::size_t next_ = 0;
};

// With one cache per thread no lock is needed, and no other thread can overwrite a returned note.
const std::string& RuleNoteText(const RowVerdict& verdict) {
  thread_local RecentRuleNotes notes;
  return notes.Text(verdict);
}

// There is no default case, so compilers that warn about unhandled enumerators point out a new
// reason; without its own case it would show an empty tip.
const std::string& FixedText(RowReason reason) {
  switch (reason) {
    case RowReason::DebitInvalid:
      return kDebitInvalid;
    case RowReason::CreditInvalid:
      return kCreditInvalid;
    case RowReason::FeeAccountInvalid:
      return kFeeAccountInvalid;
    case RowReason::GrossInvalid:
      return kGrossInvalid;
    case RowReason::FeeInvalid:
      return kFeeInvalid;
    case RowReason::TextMissing:
      return kTextMissing;
    case RowReason::DateInvalid:
      return kDateInvalid;
    case RowReason::TextTooLong:
      return kTextTooLong;
    case RowReason::DebitNotNumber:
      return kDebitNotNumber;
    case RowReason::CreditNotNumber:
      return kCreditNotNumber;
    case RowReason::FeeAccountNotNumber:
      return kFeeAccountNotNumber;
    case RowReason::SaleTotalTooLarge:
      return kSaleTotalTooLarge;
    case RowReason::GrossTooLarge:
      return kGrossTooLarge;
    case RowReason::FeeTooLarge:
      return kFeeTooLarge;
    case RowReason::CodeRefused:
      return kCodeRefused;
    case RowReason::StrayQuote:
      return kStrayQuote;
    case RowReason::None:
    case RowReason::AccountNote:
      break;
  }
  return kNoText;
}

}  // namespace

// Goes by passed, not by reason: a row with an account note still gets ">" when that account is
// set and nothing else failed.
std::string OkMark(const RowVerdict& verdict) {
  if (!verdict.passed) return "?";
  std::string mark = ">";
  if (verdict.ruleNumber != 0) mark += TwoDigits(verdict.ruleNumber);
  return mark;
}

std::string OkToolTip(const RowVerdict& verdict) {
  if (verdict.reason == RowReason::AccountNote) return NoteText(verdict);
  return FixedText(verdict.reason);
}

const std::string& OkToolTipText(const RowVerdict& verdict) {
  // A step failing after the note has replaced the reason, so the failure is shown although the
  // note is still in the verdict.
  if (verdict.reason != RowReason::AccountNote) return FixedText(verdict.reason);
  // Without a rule the note is a fixed text: no string is made for it.
  const AccountNoteTexts& texts = NoteTexts(verdict.note);
  if (verdict.ruleNumber == 0) return verdict.note.set ? texts.valid : texts.invalid;
  return RuleNoteText(verdict);
}

const std::string& AccountNoteToolTip(const AccountNote& note) {
  const AccountNoteTexts& texts = NoteTexts(note);
  return note.set ? texts.validTip : texts.invalidTip;
}
