// The values the worker writes while the program runs and the other threads
// read: the band levels, the cycle time, and the run and intro flags. Each is
// written by one side and read whole by the other, so each is atomic.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int kBandCount = 16;

struct LiveValues {
  // One unit is one meter cell; a redraw may mix levels of two cycles.
  std::atomic<float> m_fBandLevel[kBandCount] = {};
  // The mean of the last ten cycles, in milliseconds.
  std::atomic<std::uint32_t> m_nCycleMs{0};
  // 1 while the intro runs; its timer's thread clears it at the end.
  std::atomic<std::uint8_t> m_bIntro{0};
  // 1 while the worker is to go on; cleared by the close or a failed cycle.
  std::atomic<std::uint8_t> m_bRunning{0};
  // 1 from just before the worker thread starts until its body ends, which
  // clears it last.
  std::atomic<std::uint8_t> m_bWorkerRunning{0};
};

static_assert(std::atomic<float>::is_always_lock_free);

// The levels as a redraw reads them: each truncated to whole cells.
inline void ReadBandLevels(const LiveValues& live, int (&levels)[kBandCount]) {
  for (int b = 0; b < kBandCount; ++b) levels[b] = static_cast<int>(live.m_fBandLevel[b].load());
}
