#include "kit/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {
// A smaller block cannot hold a whole huge page.
constexpr std::size_t kSmallestAdvised = std::size_t{2} << 20;
}  // namespace

void AdviseHugePages(const void* block, std::size_t bytes) {
  if (block == nullptr || bytes < kSmallestAdvised) return;
  static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Every page the block touches. The first is also where malloc keeps the block's header: with
  // it left out, a block mapped at a huge page's start could not have that page.
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = begin / pageSize * pageSize;
  const std::uintptr_t last = (begin + bytes + pageSize - 1) / pageSize * pageSize;
  // Advice only: a kernel without transparent huge pages refuses it, and the block works as is.
  (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
