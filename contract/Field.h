#pragma once

#include <string_view>

namespace contract {

// One argument of a contract method: its name in Quorva.xml, which is also the column that holds
// it in quorva's books, and the program's own value for it.
template <typename T>
struct Field {
  std::string_view name;
  T& value;
};

template <typename T>
Field(std::string_view, T&) -> Field<T>;

}  // namespace contract
