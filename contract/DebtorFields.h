#pragma once

#include <cstddef>

#include "contract/Field.h"

namespace contract {

inline constexpr std::size_t kDebtorFieldCount = 24;

// CreateDebtor's 24 arguments in the order of the call, as fields of any debtor type with these
// members (the module's DebtorArgs, quorva's Books::Debtor): the one list that the client call,
// quorva's adaptor, its books and its `show debtors` all follow. `use` gets all 24 at once.
template <typename Debtor, typename Use>
decltype(auto) WithDebtorFields(Debtor& d, Use&& use) {
  return use(Field{"arg1", d.arg1}, Field{"designation", d.designation},
             Field{"customer_number", d.customerNumber}, Field{"salutation", d.salutation},
             Field{"company", d.company}, Field{"name", d.name}, Field{"addition", d.addition},
             Field{"street", d.street}, Field{"postcode", d.postcode}, Field{"city", d.city},
             Field{"country", d.country}, Field{"contact_person", d.contactPerson},
             Field{"phone", d.phone}, Field{"fax", d.fax}, Field{"email", d.email},
             Field{"bank", d.bank}, Field{"bank_code", d.bankCode},
             Field{"account_number", d.accountNumber}, Field{"iban_swift", d.ibanSwift},
             Field{"term_days", d.termDays}, Field{"discount_days", d.discountDays},
             Field{"discount_hundredths", d.discountHundredths}, Field{"notes", d.notes},
             Field{"direct_debit", d.directDebit});
}

}  // namespace contract
