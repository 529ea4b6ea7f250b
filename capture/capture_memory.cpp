#include "capture/capture_memory.h"

#include <atomic>

namespace {
// Allocations left before the one that fails; 0 when none is due.
std::atomic<int> g_allocationsBeforeFailure{0};
}  // namespace

bool CaptureMayAllocate() {
  int left = g_allocationsBeforeFailure.load();
  while (left > 0 && !g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
  }
  return left != 1;
}

void FailCaptureAllocation(int nth) { g_allocationsBeforeFailure.store(nth > 0 ? nth : 0); }
