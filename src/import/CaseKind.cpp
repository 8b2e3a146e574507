/*
 * Maps a booking case to the text of its cell and back: the booked cases through kBookingCases,
 * Ignore through a text kept here, and None as the empty or unknown text.
 */
#include "import/CaseKind.h"

#include "import/BookingCase.h"
#include "text/Text.h"

namespace {

constexpr std::string_view kIgnoreText = "ignorieren";

}  // namespace

std::string_view CaseText(CaseKind kind) {
  if (const BookingCase* booking = FindBookingCase(kind)) return booking->text;
  return kind == CaseKind::Ignore ? kIgnoreText : std::string_view();
}

CaseKind CaseKindOf(std::string_view text) {
  for (const BookingCase& booking : kBookingCases) {
    if (EqualsIgnoreCaseAZ(text, booking.text)) return booking.kind;
  }
  if (EqualsIgnoreCaseAZ(text, kIgnoreText)) return CaseKind::Ignore;
  return CaseKind::None;
}
