#include "tests/unit/out_of_resources/failing_new.h"

#include <atomic>
#include <new>

namespace {
std::atomic<std::size_t> g_failBytes{0};
std::atomic<int> g_refused{0};
}  // namespace

void FailNothrowArraysOf(std::size_t bytes) {
  g_refused = 0;
  g_failBytes = bytes;
}

int RefusedNothrowArrays() { return g_refused.load(); }

// Replaces the library's version for this program. Requests that are not
// refused go to the throwing form, so that they pair with the usual
// operator delete[] (and the sanitizers' bookkeeping of it).
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  if (bytes != 0 && bytes == g_failBytes.load()) {
    ++g_refused;
    return nullptr;
  }
  try {
    return ::operator new[](bytes);
  } catch (...) {
    return nullptr;
  }
}
