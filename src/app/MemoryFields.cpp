/*
 * Keeps the window's texts and its range list in plain members. The range methods share the list
 * and the selected index, and leave ordering and matching to the common range helpers.
 */
#include "app/MemoryFields.h"

#include "text/Text.h"

std::string MemoryFields::AccountFieldText(AccountField field) const {
  switch (field) {
    case AccountField::Paypal:
      return paypal;
    case AccountField::Transit:
      return transit;
    case AccountField::Fee:
      return fee;
  }
  return {};
}

void MemoryFields::SetAccountFieldText(AccountField field, const std::string& text) {
  switch (field) {
    case AccountField::Paypal:
      paypal = text;
      break;
    case AccountField::Transit:
      transit = text;
      break;
    case AccountField::Fee:
      fee = text;
      break;
  }
}

void MemoryFields::AddRange(const std::string& name) {
  int position = RangeInsertPosition(ranges, name);
  ranges.insert(ranges.begin() + position, name);
  // An insertion at or before the selection moves the selected entry down: with index 2 selected,
  // inserting at 1 makes it 3. With nothing selected, -1 stays below any position.
  if (selectedRange >= position) ++selectedRange;
}

bool MemoryFields::SelectRangeIgnoreCase(const std::string& name) {
  // A failed search gives a negative index, which also drops the earlier selection.
  selectedRange = FindRangeIgnoreCase(ranges, name);
  return selectedRange >= 0;
}

std::string MemoryFields::RangeText() const {
  return RangeAt(ranges, selectedRange);
}
