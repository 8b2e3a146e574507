#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContractXml.h"
#include "contract/AccountInfoFields.h"
#include "contract/DebtorFields.h"
#include "host/Host.h"

// The field lists that both sides build their calls, replies and columns from carry the
// arguments in the contract file's order: two same-typed neighbours swapped in a list would pass
// every compile-time check and every round trip between our two programs, and break any other
// program on the bus.

namespace {

template <typename... T>
std::vector<std::string> Names(const contract::Field<T>&... fields) {
  return {std::string(fields.name)...};
}

// The names of one method's arguments in the contract file, of one direction.
std::vector<std::string> ContractArgumentNames(const std::string& method,
                                               const std::string& direction) {
  ContractMethods methods = ReadContractMethods(ContractFileXml());
  std::vector<std::string> names;
  for (const std::string& arg : methods[method])
    if (arg.starts_with(direction + " ")) names.push_back(arg.substr(arg.rfind(' ') + 1));
  return names;
}

}  // namespace

TEST(Contract, DebtorFieldsAreCreateDebtorsArgumentsInOrder) {
  DebtorArgs debtor;
  const auto names =
      contract::WithDebtorFields(debtor, [](const auto&... f) { return Names(f...); });
  EXPECT_EQ(names.size(), contract::kDebtorFieldCount);
  EXPECT_EQ(names, ContractArgumentNames("Quorva.Books.CreateDebtor", "in"));
}

TEST(Contract, AccountInfoFieldsAreGetAccountInfosOutputsAfterTheResult) {
  AccountInfo info;
  const auto names =
      contract::WithAccountInfoFields(info, [](const auto&... f) { return Names(f...); });
  std::vector<std::string> expected = ContractArgumentNames("Quorva.Books.GetAccountInfo", "out");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.front(), "result");
  expected.erase(expected.begin());
  EXPECT_EQ(names.size(), contract::kAccountInfoFieldCount);
  EXPECT_EQ(names, expected);
}
