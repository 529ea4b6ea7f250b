// A millisecond counter for timing analysis cycles.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, from a monotonic clock; wraps at 2^32.
std::uint32_t GetTickCount();
