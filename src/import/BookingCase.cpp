/*
 * Finds the table entry of a case kind and picks a row's record shape. The search through
 * kBookingCases is done while compiling, once per kind the switch books, so at run time
 * FindBookingCase merely selects a ready pointer. The static_assert rules out duplicates, of which
 * EntryOf would silently return the first.
 */
#include "import/BookingCase.h"

#include <stdexcept>

namespace {

// The entry of a booked kind, found while compiling: a kind the switch below books without an
// entry in the table does not build.
consteval const BookingCase* EntryOf(CaseKind kind) {
  for (const BookingCase& entry : kBookingCases) {
    if (entry.kind == kind) return &entry;
  }
  // A throw reached during constant evaluation is a compile error, so this one cannot happen at
  // run time.
  throw std::logic_error("a booked case without an entry in kBookingCases");
}

template <CaseKind kind>
constexpr const BookingCase* kEntryOf = EntryOf(kind);

consteval bool EachKindListedOnce() {
  for (std::size_t i = 0; i < kBookingCases.size(); ++i) {
    if (kBookingCases[i].kind == CaseKind::None || kBookingCases[i].kind == CaseKind::Ignore) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (kBookingCases[j].kind == kBookingCases[i].kind) return false;
    }
  }
  return true;
}
static_assert(EachKindListedOnce(), "every booked kind has one entry; None and Ignore have none");

}  // namespace

const BookingCase* FindBookingCase(CaseKind kind) {
  switch (kind) {
    case CaseKind::TransferIn:
      return kEntryOf<CaseKind::TransferIn>;
    case CaseKind::TransferOut:
      return kEntryOf<CaseKind::TransferOut>;
    case CaseKind::Purchase:
      return kEntryOf<CaseKind::Purchase>;
    case CaseKind::Sale:
      return kEntryOf<CaseKind::Sale>;
    case CaseKind::None:
    case CaseKind::Ignore:
      break;
  }
  return nullptr;
}

// Sale gives SplitWithFee with a fee and OneLine without; Purchase gives OneLine either way.
RecordShape RowRecordShape(const BookingCase& booking, bool feeNonZero) {
  return feeNonZero ? booking.withFee : RecordShape::OneLine;
}
