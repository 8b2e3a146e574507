#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The fields of a booking record line that come from an import-table row: the texts the record
// builder writes from the row's cells, and whether the host's record parser takes them. The row
// check refuses a row whose fields the host would refuse, so that no such row reaches a batch.

// The amount of a transfer or purchase line: the gross text with every minus sign and every full
// stop removed ("-1.234,56" gives "1234,56").
std::string PlainAmountText(std::string_view gross);
// The amount of a sale's head line: gross plus fee in the German amount form.
std::string SaleHeadAmountText(std::string_view gross, std::string_view fee);

// A real calendar day written DD.MM.YYYY with digits only, from year 1 on (29.02.2024 is one,
// 29.02.2023 and 31.04.2026 are not).
bool IsRecordDate(std::string_view text);
// An amount in one of the German forms the host reads: "1234,56", "1.234,56", "-35,00"; at most
// fifteen digits before the comma, full stops only between complete groups of three.
bool IsRecordAmount(std::string_view text);
// An account number as the host reads it: decimal digits only, at most 2,147,483,647.
bool IsRecordAccount(std::string_view text);
// The row check asks these of every row; they give the answers of the functions above without
// making the texts.
// IsRecordAmount(PlainAmountText(gross)).
bool IsPlainRecordAmount(std::string_view gross);
// IsRecordAmount(SaleHeadAmountText(gross, fee)).
bool IsSaleHeadRecordAmount(std::string_view gross, std::string_view fee);
// An account cell read in one pass: whether it is set (read as a decimal integer, not 0) and
// whether IsRecordAccount takes it.
struct AccountText {
  bool set = false;
  bool recordAccount = false;
};
AccountText ReadAccountText(std::string_view text);

// A text no longer than the host takes in one field.
bool FitsRecordField(std::string_view text);

// The byte position of the first character the host refuses in any text it takes (those of
// contract/ForbiddenChars.h, and the bidirectional embeddings, overrides and isolates U+202A to
// U+202E and U+2066 to U+2069), or of a byte that is not valid UTF-8; nothing when the text is
// clean.
std::optional<std::size_t> FindHostRefusedChar(std::string_view utf8);
// A transaction code the host stores with a posted row: no longer than a field, nothing refused.
bool IsStorableCode(std::string_view code);
