#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts the debtor dialog shows. Its row numbers count from 0: the first row is row 0.
namespace debtor_text {

inline constexpr std::string_view kCreated = "Ihre Konten wurden erzeugt.";
inline constexpr std::string_view kSomeFailed =
    "Fehler:\nEinige Konten konnten nicht erzeugt werden.";
inline constexpr std::string_view kAllFailed = "Fehler:\nKonten konnten nicht erzeugt werden.";
inline constexpr std::string_view kUnattached =
    "Keine Verbindung zum Buchhaltungsprogramm. Debitorenkonten können nicht erstellt werden.";

std::string DesignationMissing(int row);
// fieldTitle: the column's title, such as "Ziel in Tagen".
std::string InvalidValue(int row, std::string_view fieldTitle);
std::string CreationFailed(int row, std::int16_t errorNumber, std::string_view hostText);
// The closing message after attempts, of which failures failed.
std::string_view Summary(int attempts, int failures);

}  // namespace debtor_text
