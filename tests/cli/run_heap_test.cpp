// The command line's heap set-up takes its 64 MB steps only where a limit on the address space
// or the data segment leaves room for them: at 100 MB (ulimit -v 102400) a step made even --help
// fail with std::bad_alloc.
#include <gtest/gtest.h>

#include "cli/RunHeap.h"

namespace {

constexpr rlim_t kMiB = rlim_t{1} << 20;

TEST(RunHeapTest, StepsOnlyWhereTheLimitsLeaveRoomForThem) {
  struct Case {
    rlim_t addressSpace, dataSegment;
    bool steps;
  };
  const Case cases[] = {
      {RLIM_INFINITY, RLIM_INFINITY, true}, {100 * kMiB, RLIM_INFINITY, false},
      {130 * kMiB, RLIM_INFINITY, false},   {RLIM_INFINITY, 512 * kMiB, false},
      {1024 * kMiB, 1024 * kMiB, true},     {8192 * kMiB, RLIM_INFINITY, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeapStepsFit(c.addressSpace, c.dataSegment), c.steps)
        << c.addressSpace / kMiB << " MiB, " << c.dataSegment / kMiB << " MiB";
  }
}

}  // namespace
