#include "cli/RunHeap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "kit/HugePages.h"

namespace {
// Blocks up to this size come from the heap, where freed ones are used again.
constexpr int kKeptBlockBytes = 32 << 20;
// The heap grows by this much at a time: a 100,000-row check fits in one step.
constexpr int kHeapStepBytes = 64 << 20;
// Freed room at the heap's top is kept up to this much.
constexpr int kTrimBytes = 4 * kKeptBlockBytes;
// Larger than the room a fresh heap has left, so that asking for it grows the heap now.
constexpr std::size_t kGrowthProbeBytes = std::size_t{1} << 20;
// A limit below this leaves too little room for steps of kHeapStepBytes beside the libraries'
// own mappings and the threads' stacks.
constexpr rlim_t kRoomForSteps = rlim_t{16} * kHeapStepBytes;
// malloc's own values of the three settings (mallopt(3)).
constexpr int kMallocDefaultBytes = 128 * 1024;

rlim_t CurrentLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
  return limit.rlim_cur;
}

void KeepMallocDefaults() {
  mallopt(M_TOP_PAD, kMallocDefaultBytes);
  mallopt(M_TRIM_THRESHOLD, kMallocDefaultBytes);
  mallopt(M_MMAP_THRESHOLD, kMallocDefaultBytes);
}
}  // namespace

bool HeapStepsFit(rlim_t addressSpace, rlim_t dataSegment) {
  auto fits = [](rlim_t limit) { return limit == RLIM_INFINITY || limit >= kRoomForSteps; };
  return fits(addressSpace) && fits(dataSegment);
}

void PrepareHeapForOneRun() {
  if (!HeapStepsFit(CurrentLimit(RLIMIT_AS), CurrentLimit(RLIMIT_DATA))) return;
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimBytes);
  mallopt(M_TOP_PAD, kHeapStepBytes);
  // The step is taken now and advised whole; growth beyond it, which a run of this size does not
  // reach, is left as it comes.
  void* probe = std::malloc(kGrowthProbeBytes);
  if (probe == nullptr) {
    // The room is not there after all: every later step would fail as this one did.
    KeepMallocDefaults();
    return;
  }
  const auto from = reinterpret_cast<std::uintptr_t>(probe);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (end > from) AdviseHugePages(probe, end - from);
  std::free(probe);
}
