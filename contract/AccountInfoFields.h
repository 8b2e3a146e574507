#pragma once

#include <cstddef>

#include "contract/Field.h"

namespace contract {

inline constexpr std::size_t kAccountInfoFieldCount = 11;

// GetAccountInfo's eleven outputs after its result, in the order of the reply, as fields of any
// type with these members (the module's AccountInfo, quorva's Books::Account). The module uses
// taxKey and ignoreTaxKey; the reserved outputs are the host's own and carried unread.
template <typename Info, typename Use>
decltype(auto) WithAccountInfoFields(Info& i, Use&& use) {
  return use(Field{"name", i.name}, Field{"reserved_2", i.reserved2},
             Field{"reserved_3", i.reserved3}, Field{"ignore_tax_key", i.ignoreTaxKey},
             Field{"reserved_5", i.reserved5}, Field{"tax_key", i.taxKey},
             Field{"reserved_7", i.reserved7}, Field{"reserved_8", i.reserved8},
             Field{"reserved_text_9", i.reservedText9}, Field{"reserved_text_10", i.reservedText10},
             Field{"reserved_11", i.reserved11});
}

}  // namespace contract
