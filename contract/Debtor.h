#pragma once

#include <cstdint>
#include <string>

namespace contract {

// CreateDebtor's 24 arguments, named and ordered as in DebtorFields.h: what the module sends and
// what quorva stores (the account number is the books' to give).
struct Debtor {
  std::int16_t arg1 = 1;
  std::string designation, customerNumber, salutation, company, name, addition, street;
  std::int32_t postcode = 0;
  std::string city, country, contactPerson, phone, fax, email, bank, bankCode, accountNumber,
      ibanSwift;
  std::int16_t termDays = 0, discountDays = 0, discountHundredths = 0;
  std::string notes;
  std::int16_t directDebit = 0;
};

}  // namespace contract
