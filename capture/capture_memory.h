// Allocation for the capture module. Failures come back as null so that the
// module takes its own failure paths; tests pick an allocation to fail.
#pragma once
#include <cstddef>
#include <memory>
#include <new>

// Whether the next allocation may go ahead (false when a test failure is due).
bool CaptureMayAllocate();
// Makes the nth allocation from now fail (1 = the next one); 0 disarms.
void FailCaptureAllocation(int nth);

template <class T>
std::unique_ptr<T> CaptureAllocate() {
  if (!CaptureMayAllocate()) return nullptr;
  return std::unique_ptr<T>(new (std::nothrow) T{});
}

// n value-initialised elements.
template <class T>
std::unique_ptr<T[]> CaptureAllocateArray(std::size_t n) {
  if (!CaptureMayAllocate()) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]{});
}
