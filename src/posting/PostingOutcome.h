#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Screen;

// How a posting run ended.
enum class PostingResult {
  Posted,           // the host stored the batch
  Unattached,       // no host to post to
  InvalidRow,       // an active row fails the row check
  ForeignCurrency,  // an active row is in another currency than the records' EUR
  UnknownAccount,   // an account of an active row does not exist in the host
  YearMismatch,     // an active row lies outside the host's booking year
  RepostDeclined,   // the user answered "Nein" to booking rows again
  RecordRefused,    // a row's record could not be built
  BatchTooLarge,    // the records exceed what the host takes in one call
  BatchRefused,     // the host refused the batch
  Cancelled,        // the user cancelled the run before the batch was handed to the host
};

// The outcome of one posting run, as a value: what happened and its data.
struct PostingOutcome {
  PostingResult result = PostingResult::Posted;
  int rowNumber = 0;    // the row that stopped the run, from 1
  std::string detail;   // the currency, the unknown account's text, or the record's refusal
  int bookingYear = 0;  // YearMismatch
  int rowYear = 0;      // YearMismatch
  std::size_t batchBytes = 0, maxBatchBytes = 0;  // BatchTooLarge
  std::int16_t hostError = 0;                     // BatchRefused: the host's number and text
  std::string hostText;
  // Posted: the rows that got records and the document numbers they carry.
  int postedRows = 0;
  std::string range;
  std::int32_t firstNumber = 0;

  bool Posted() const { return result == PostingResult::Posted; }
  // The number of the last posted row; below firstNumber when no row was posted.
  std::int32_t LastNumber() const { return firstNumber + postedRows - 1; }
};

// A run stopped at a row (counted from 1), with the outcome's detail.
PostingOutcome Stopped(PostingResult result, int rowNumber, std::string detail = {});

// The message the window shows for the outcome; empty for a "Nein", which needs none.
std::string PostingMessage(const PostingOutcome& outcome);
// Shows that message, as the window does, when there is one.
void ShowPostingOutcome(Screen& screen, const PostingOutcome& outcome);
