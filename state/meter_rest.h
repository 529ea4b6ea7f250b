// The redraw timer may let ticks go by that would draw the same picture
// again. While it does, the meter rests on the levels and cycle time those
// ticks would have drawn; they are kept here so that the worker can tell when
// what it writes ends the rest. The UI thread starts a rest, and the worker
// or the UI thread ends it.
#pragma once
#include <atomic>
#include <cstdint>

#include "state/live_values.h"

struct MeterRest {
  // Set by the UI thread after the values below; whoever clears it first
  // (exchange) ends the rest.
  std::atomic<bool> resting{false};
  // Each band's level as the redraw reads it, truncated.
  std::atomic<int> levels[kBandCount] = {};
  std::atomic<std::uint32_t> cycleMs{0};
  // The UI thread's alone: whether the rest was taken in full screen, where
  // the ticks count no indicator frames. The ticks that went by are counted
  // in that mode even when a change of mode ended the rest.
  bool fullScreen = false;
};
