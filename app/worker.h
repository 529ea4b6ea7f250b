// The worker thread's body: the intro, the hold, then analysis cycles back
// to back. Every step it takes from other parts of the program, the window's
// among them, comes in one record, so that tests can run the timing without
// a sound device, a clock or a window.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/mm_timer.h"
#include "state/live_values.h"

struct WorkerSteps {
  // The intro: its first picture, then its timer's callback and the value
  // that the timer hands it.
  std::function<void()> drawIntroBackground;
  TimerProc introStep = nullptr;
  std::uintptr_t introUser = 0;
  // One analysis cycle; non-zero when the recording failed.
  std::function<int()> analyzeFrame;
  std::function<std::uint32_t()> tickCount;
  // The window's effects: clear the meter once the intro is over, arm the
  // 45 ms redraw timer, and ask for the close after a failed recording.
  std::function<void()> clearMeter;
  std::function<void(unsigned ms)> armRedrawTimer;
  std::function<void()> requestClose;
  // After each cycle, once its levels and the cycle time are written; may be
  // empty.
  std::function<void()> published;
};

// Intro, hold, redraw timer, then analysis cycles while m_bRunning is 1;
// clears m_bWorkerRunning last. When the intro's timer cannot be started the
// intro is skipped (m_bIntro cleared) and the rest runs as usual.
void RunWorker(LiveValues& live, const WorkerSteps& steps);
