/*
 * Makes a stopped run's outcome and turns an outcome into its message, which is shown only when
 * not empty. PostingMessage reads just the fields that belong to the result, so whoever makes an
 * outcome must fill those.
 */
#include "posting/PostingOutcome.h"

#include <utility>

#include "kit/Screen.h"
#include "posting/PostingMessages.h"

std::string PostingMessage(const PostingOutcome& outcome) {
  switch (outcome.result) {
    case PostingResult::Posted:
      return std::string(posting_text::kPosted);
    case PostingResult::Unattached:
      return std::string(posting_text::kUnattached);
    case PostingResult::InvalidRow:
      return posting_text::InvalidRow(outcome.rowNumber);
    case PostingResult::ForeignCurrency:
      return posting_text::ForeignCurrency(outcome.detail, outcome.rowNumber);
    case PostingResult::UnknownAccount:
      return posting_text::UnknownAccount(outcome.detail, outcome.rowNumber);
    case PostingResult::YearMismatch:
      return posting_text::YearMismatch(outcome.bookingYear, outcome.rowYear, outcome.rowNumber);
    // Both were the user's own choice, so the empty text keeps ShowPostingOutcome silent.
    case PostingResult::RepostDeclined:
    case PostingResult::Cancelled:
      return {};
    case PostingResult::RecordRefused:
      // The builder's refusal is already a whole message with its row number.
      return outcome.detail;
    case PostingResult::BatchTooLarge:
      return posting_text::BatchTooLarge(outcome.batchBytes, outcome.maxBatchBytes);
    case PostingResult::BatchRefused:
      return posting_text::BatchRefused(outcome.hostError, outcome.hostText);
  }
  return {};
}

// Fields beyond these keep their defaults; callers add years, sizes or host errors afterwards.
PostingOutcome Stopped(PostingResult result, int rowNumber, std::string detail) {
  PostingOutcome outcome;
  outcome.result = result;
  outcome.rowNumber = rowNumber;
  outcome.detail = std::move(detail);
  return outcome;
}

void ShowPostingOutcome(Screen& screen, const PostingOutcome& outcome) {
  const std::string message = PostingMessage(outcome);
  if (!message.empty()) screen.ShowMessage(message, MsgButtons::Ok);
}
