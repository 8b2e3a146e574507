#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Host.h"
#include "posting/RecordFormat.h"

// The texts the posting run shows; row numbers count from 1.
namespace posting_text {

inline constexpr std::string_view kPosted = "Kontoauszug wurde erfolgreich importiert.";
inline constexpr std::string_view kUnattached =
    "Keine Verbindung zum Buchhaltungsprogramm. Buchungen können nicht eingestellt werden.";

std::string InvalidRow(int rowNumber);
// A row whose statement currency is not the records' EUR.
std::string ForeignCurrency(std::string_view currency, int rowNumber);
std::string UnknownAccount(std::string_view accountText, int rowNumber);
std::string YearMismatch(int bookingYear, int rowYear, int rowNumber);
std::string BatchRefused(std::int16_t errorNumber, std::string_view hostText);
// The records of all active rows together are larger than the host takes in one call.
std::string BatchTooLarge(std::size_t bytes, std::size_t maxBytes);
// The Yes/No question before rows that the host has booked already are booked again: the first
// such row, and how many more there are.
std::string RepostQuestion(int rowNumber, const PostedTransaction& posted, int otherRows);

enum class AccountRole { Debit, Credit, Fee };
std::string AccountInfoFailed(AccountRole role, int rowNumber);
std::string IncompatibleTaxKeys(int rowNumber);
std::string SaleDebitHasTaxKey(int rowNumber);

// Which text of a row would break its record line.
enum class RecordText { Range, BookingText, SplitRevenueText, SplitFeeText };
std::string UnsafeText(RecordText which, UnsafeChar found, int rowNumber);

}  // namespace posting_text
