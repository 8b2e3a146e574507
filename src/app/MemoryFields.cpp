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
  if (selectedRange >= position) ++selectedRange;
}

bool MemoryFields::SelectRangeIgnoreCase(const std::string& name) {
  for (int i = 0; i < RangeCount(); ++i) {
    if (EqualsIgnoreCaseAZ(ranges[static_cast<std::size_t>(i)], name)) {
      selectedRange = i;
      return true;
    }
  }
  selectedRange = -1;
  return false;
}

std::string MemoryFields::RangeText() const {
  if (selectedRange < 0 || selectedRange >= RangeCount()) return {};
  return ranges[static_cast<std::size_t>(selectedRange)];
}
